/*
 * Builds the UTF-8 text of verse record k from the two letter files, using the same record number
 * in both verse indexes, so Open must succeed before Hebrew or English is called.
 */
#include "verse_text.h"

#include "corpus/hebrew_letters.h"
#include "corpus/stream_text.h"

namespace tavlon::cli {

bool VerseTexts::Open(Context& context) {
    const ProgramFiles& files = context.files;
    // The && stops at the first file that fails, so the later files are not opened.
    return OpenCorpusFile(context, hebrewIndex_, files.TanachIdx()) &&
           OpenCorpusFile(context, englishIndex_, files.BibleIdx()) &&
           OpenCorpusFile(context, hebrew_, files.TanachDat()) &&
           OpenCorpusFile(context, english_, files.BibleDat());
}

std::string VerseTexts::Hebrew(std::uint32_t k) {
    const std::string drawing =
        HebrewDrawingText(hebrew_, static_cast<std::uint32_t>(hebrewIndex_.VerseStartOffset(k)),
                          hebrewIndex_.EndOffsetAt(k));
    return HebrewToUtf8(ReverseString(drawing));
}

std::string VerseTexts::English(std::uint32_t k) {
    return EnglishText(english_, static_cast<std::uint32_t>(englishIndex_.VerseStartOffset(k)),
                       englishIndex_.EndOffsetAt(k));
}

} // namespace tavlon::cli
