/*
 * Cuts a line to 2047 bytes and prints it with a prefix and newline.
 */
#include "HostLog.h"

#include <cstdarg>
#include <cstdio>

void hostLog(const char* format, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    fprintf(stderr, "host: %s\n", buf);
}
