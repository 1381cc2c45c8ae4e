// Writes a generated original and destination for timing lgbtool, and with a
// fourth name a new version of the original for timing the update.
#include "LangPairGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: make_lang_pair ITEMS ORIGINAL DESTINATION [NEW_ORIGINAL]\n");
        return 64;
    }
    try {
        const int items = std::atoi(argv[1]);
        LangPairGenerator::WritePair(items, argv[2], argv[3]);
        if (argc == 5)
            LangPairGenerator::WriteNewOriginal(items, argv[4]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_lang_pair: %s\n", error.what());
        return 1;
    }
    return 0;
}
