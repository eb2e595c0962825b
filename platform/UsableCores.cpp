/*
 * Counts the CPUs in the process's affinity set; if that fails or finds none, uses
 * hardware_concurrency, at least 1.
 */
#include "platform/UsableCores.h"
#include <algorithm>
#include <sched.h>
#include <thread>

unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int affinity = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    return affinity > 0 ? unsigned(affinity) : std::max(1u, std::thread::hardware_concurrency());
}
