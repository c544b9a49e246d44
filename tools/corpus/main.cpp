// tavlon-corpus: builds Tanach.dat/.idx (WLC) and Bible.dat/.idx (KJV) into a folder.

#include <iostream>
#include <string>
#include <vector>

#include "corpus_builder.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tavlon::corpus_tool::RunCorpusTool(args, std::cout, std::cerr);
}
