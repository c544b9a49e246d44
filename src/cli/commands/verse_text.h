#pragma once
// The texts of verses for the commands that print them (verse, year-verse, book): both corpus
// texts opened once, a verse in UTF-8 with its Hebrew in reading order.

#include "command.h"

#include "corpus/letter_file.h"
#include "corpus/text_index.h"

#include <cstdint>
#include <string>

namespace tavlon::cli {

class VerseTexts {
public:
    // Opens both texts and their indexes; false (kExitCorpus for the caller) after saying which
    // could not be opened.
    bool Open(Context& context);

    // The verse index of the Hebrew text (the English one has the same records).
    VerseIndex& Index() { return hebrewIndex_; }
    // Verse record k, UTF-8: the Hebrew in reading order, the English as printed.
    std::string Hebrew(std::uint32_t k);
    std::string English(std::uint32_t k);

private:
    VerseIndex hebrewIndex_, englishIndex_;
    LetterFile hebrew_, english_;
};

} // namespace tavlon::cli
