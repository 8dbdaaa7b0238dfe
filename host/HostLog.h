#pragma once
// The host's own lines: to standard error, beside the engine log but not in it, so that a script's
// expect-log sees only what the app logged.
void hostLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
