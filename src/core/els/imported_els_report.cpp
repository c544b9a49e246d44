/*
 * Writes the RTF report of an imported text. It opens with a heading in the plain font, followed
 * by the searched words in the language font joined by ", " and then the title as UTF-8. The lines
 * describing the search come next, and the report ends with the result lines that the Hebrew
 * report shares.
 */
#include "els/imported_els_report.h"

#include "corpus/hebrew_letters.h"
#include "els/els_report.h"
#include "report/rtf_writer.h"

#include <ostream>
#include <string>

namespace tavlon {

bool WriteImportedElsReport(std::ostream& out, const LogFont& languageFont, bool rightToLeft,
                            std::string_view title, std::span<const SearchWord> words,
                            std::span<const std::string> about,
                            std::span<const ElsResultRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin(languageFont);
    rtf.WritePar();
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WriteText("Imported text ELS search results for words: ");
    rtf.SwitchFont(kRtfLanguageFont);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            rtf.WriteText(", ");
        // Right-to-left words go through WriteRightToLeft in the language font, and left-to-right
        // ones are written with WriteHex.
        if (rightToLeft)
            rtf.WriteRightToLeft(words[i].word, kRtfLanguageFont);
        else
            rtf.WriteHex(words[i].word);
    }
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WritePar();
    rtf.WriteText("Imported text title: ");
    rtf.WriteUtf8Text(title);
    rtf.WritePar();
    rtf.WriteLines(about);
    rtf.WritePar();
    WriteElsResultLines(rtf, rows);
    rtf.End();
    return rtf.Good();
}

} // namespace tavlon
