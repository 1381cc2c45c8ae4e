/*
 * Prints two lines, the error after the program's name and then the translated hint, and leaves
 * the exit status to the caller.
 */
#include "UsageError.h"

#include "ToolText.h"

#include <cstdio>

void ReportUsageError(const UsageError& error)
{
    const std::string help = ToolText::Translated(
        QT_TRANSLATE_NOOP("lgbtool", "Try 'lgbtool --help' for more information."));
    std::fprintf(stderr, "lgbtool: %s\n%s\n", error.text.c_str(), help.c_str());
}
