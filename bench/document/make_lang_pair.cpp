// Writes a generated original and destination for timing lgbtool.
#include "LangPairGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_lang_pair ITEMS ORIGINAL DESTINATION\n");
        return 64;
    }
    try {
        LangPairGenerator::WritePair(std::atoi(argv[1]), argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_lang_pair: %s\n", error.what());
        return 1;
    }
    return 0;
}
