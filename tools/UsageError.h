// A wrong lgbtool command line: what to say about it.
#pragma once

#include <string>

struct UsageError
{
    std::string text;
};

// Says `error` on standard error, with a pointer to --help.
void ReportUsageError(const UsageError& error);
