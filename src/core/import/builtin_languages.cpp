#include "import/builtin_languages.h"

#include "corpus/hebrew_letters.h"

#include <system_error>

namespace tavlon {

namespace {

// LOGFONT character sets and pitch-and-family values of the shipped fonts.
constexpr std::uint8_t kAnsiCharSet = 0;
constexpr std::uint8_t kGreekCharSet = 161;
constexpr std::uint8_t kHebrewCharSet = 177;
constexpr std::uint8_t kVariablePitchSwiss = 0x22;
constexpr std::uint8_t kFixedPitchModern = 0x31;

LogFont MakeFont(const char* face, std::uint8_t charSet, std::uint8_t pitchAndFamily) {
    LogFont font;
    font.lfWeight = 400;
    font.lfCharSet = charSet;
    font.lfOutPrecision = 3; // OUT_STROKE_PRECIS, as a TrueType font chosen from the dialog
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = pitchAndFamily;
    font.SetFaceName(face);
    return font;
}

void Map(LanguageDefinition& l, std::uint8_t byte, std::uint8_t character, char key = ' ') {
    l.charMap[byte] = character;
    l.keyOfChar[byte] = static_cast<std::uint8_t>(key);
}

} // namespace

LanguageDefinition EnglishLanguage() {
    LanguageDefinition l;
    for (int i = 0; i < 26; ++i) {
        const auto lower = static_cast<std::uint8_t>('a' + i);
        const auto upper = static_cast<std::uint8_t>('A' + i);
        Map(l, lower, lower, static_cast<char>(lower));
        Map(l, upper, lower, static_cast<char>(upper)); // Shift types the same letter
    }
    l.font = MakeFont("Arial", kAnsiCharSet, kVariablePitchSwiss);
    l.direction = 0;
    return l;
}

LanguageDefinition GreekLanguage() {
    LanguageDefinition l;
    // Windows-1253: capitals 0xC1-0xD9 (0xD2 unassigned), small letters 0xE1-0xF9, 0xF2 the
    // final sigma. Latin keys of the standard Greek layout, in alphabet order.
    static constexpr char kKeys[] = "abgdezhuiklmnjoprsstyfxcv";
    for (int i = 0; i < 25; ++i) {
        const auto small = static_cast<std::uint8_t>(0xE1 + i);
        if (small == 0xF2) {
            Map(l, small, 0xF3, 'w'); // final sigma counts as sigma; its own key as in Greece
            continue;
        }
        const auto capital = static_cast<std::uint8_t>(0xC1 + i);
        Map(l, small, small, kKeys[i]);
        Map(l, capital, small, static_cast<char>(kKeys[i] - 'a' + 'A'));
    }
    // Letters with tonos or dialytika count as their plain letters; they have no key.
    const std::pair<std::uint8_t, std::uint8_t> kAccented[] = {
        {0xA2, 0xE1}, {0xB8, 0xE5}, {0xB9, 0xE7}, {0xBA, 0xE9}, {0xBC, 0xEF},
        {0xBE, 0xF5}, {0xBF, 0xF9}, {0xC0, 0xE9}, {0xDA, 0xE9}, {0xDB, 0xF5},
        {0xDC, 0xE1}, {0xDD, 0xE5}, {0xDE, 0xE7}, {0xDF, 0xE9}, {0xE0, 0xF5},
        {0xFA, 0xE9}, {0xFB, 0xF5}, {0xFC, 0xEF}, {0xFD, 0xF5}, {0xFE, 0xF9}};
    for (const auto& [byte, plain] : kAccented)
        Map(l, byte, plain);
    l.font = MakeFont("Arial", kGreekCharSet, kVariablePitchSwiss);
    l.direction = 0;
    return l;
}

LanguageDefinition HebrewLanguage() {
    LanguageDefinition l;
    // The keys of the standard Hebrew layout, as the Hebrew fields use them.
    static constexpr char kKeys[] = "tcdsvuzjyhlfkonbixgp;.mera,";
    for (const char key : std::string_view(kKeys)) {
        const auto letter = static_cast<std::uint8_t>(KeyboardToHebrew(std::string(1, key))[0]);
        Map(l, letter, RegularFormOf(letter), key);
    }
    l.font = MakeFont(kHebrewFaceName, kHebrewCharSet, kFixedPitchModern);
    l.direction = 1;
    return l;
}

std::vector<BuiltinLanguage> BuiltinLanguages() {
    return {
        {"english", EnglishLanguage()}, {"greek", GreekLanguage()}, {"hebrew", HebrewLanguage()}};
}

bool WriteBuiltinLanguages(const std::filesystem::path& languageFolder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(languageFolder, ec);
    for (const BuiltinLanguage& language : BuiltinLanguages()) {
        std::filesystem::path written;
        if (SaveLanguage(LanguagePath(languageFolder, language.name), language.definition,
                         &written) != LanguageSaveStatus::Ok) {
            if (error)
                *error = "Cannot write " + LanguagePath(languageFolder, language.name).string();
            return false;
        }
    }
    return true;
}

bool EnsureLanguages(const std::filesystem::path& languageFolder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(languageFolder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(languageFolder, ec))
            if (entry.path().extension() == kLanguageExtension)
                return true;
    }
    return WriteBuiltinLanguages(languageFolder, error);
}

} // namespace tavlon
