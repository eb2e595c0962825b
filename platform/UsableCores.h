#pragma once
// The processors this process may run on: its affinity set (a container's
// cpuset, a taskset), which may be fewer than the machine has. Thread
// counts follow it, as the codecs' own do, so no pool outnumbers them.
unsigned UsableCores();
