/*
 * Turns the exception being handled into text and logs it, so an event-loop handler can report a
 * fault and carry on.
 */
#include "shell/LoopExceptions.h"
#include <cstdio>
#include <exception>

std::string DescribeCurrentException()
{
    try {
        // Rethrows the active exception so the catch clauses below can sort it by type.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool ReportLoopException(const char* where)
{
    std::fprintf(stderr, "KestrelMedia: %s: %s; the program goes on\n", where, DescribeCurrentException().c_str());
    std::fflush(stderr);
    return true;
}
