/*
 * Lays the KJV words onto the WLC verse division in ordered stages inside Mapper::Run. Both texts
 * are indexed by reference. FindSources derives each Hebrew verse's ordered KJV sources from the
 * map, and these are inverted into takers per KJV verse. Distribute then hands each KJV verse's
 * words to its takers, cutting them by Hebrew letter weight when there are several. Untaken KJV
 * verses are attached beside a neighbour, and each Hebrew verse's pieces are concatenated.
 * Problems accumulate in the report, and MapEnglishToHebrew turns them into an error of at most
 * twenty lines.
 */
#include "versification.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

#include "word_split.h"

namespace tavlon::corpus_tool {

namespace {

// One KJV verse's contribution to a Hebrew verse.
struct Piece {
    // Index into the KJV verse vector, not a reference.
    std::size_t kjv;
    bool attached = false; // a KJV verse no Hebrew verse takes, kept beside its neighbour
    std::vector<std::string> words;
};

// Up to 8 words are shown whole. Longer lists show the first three, "...", and the last three,
// e.g. ten words w1..w10 give "w1 w2 w3 ... w8 w9 w10" in quotes. An empty list gives two quote
// marks.
std::string Quote(const std::vector<std::string>& words) {
    std::string out = "\"";
    const auto add = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            // Only the opening quote has size 1, so every word but the first gets a preceding
            // space.
            if (out.size() > 1 && out.back() != ' ')
                out += ' ';
            out += words[i];
        }
    };
    if (words.size() <= 8) {
        add(0, words.size());
    } else {
        add(0, 3);
        out += " ...";
        add(words.size() - 3, words.size());
    }
    return out + "\"";
}

// Title words come before body words, the order in which the verse reads.
std::vector<std::string> Joined(const KjvVerse& verse) {
    std::vector<std::string> all = verse.title;
    all.insert(all.end(), verse.body.begin(), verse.body.end());
    return all;
}

// Cuts words into expected.size() consecutive parts.
std::vector<std::vector<std::string>> SplitWordsInto(const std::vector<std::string>& words,
                                                     const std::vector<double>& expected) {
    std::vector<std::vector<std::string>> parts(expected.size());
    // A single part takes every word without consulting ChooseCuts.
    if (expected.size() == 1) {
        parts[0] = words;
        return parts;
    }
    const std::vector<std::size_t> cuts = ChooseCuts(words, expected);
    std::size_t from = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // cuts[i] ends part i, and a part with no cut runs to the end. E.g. 10 words, two parts
        // and cuts {4} give words [0,4) and [4,10).
        const std::size_t to = i < cuts.size() ? cuts[i] : words.size();
        parts[i].assign(words.begin() + static_cast<std::ptrdiff_t>(from),
                        words.begin() + static_cast<std::ptrdiff_t>(to));
        from = to;
    }
    return parts;
}

class Mapper {
public:
    // Holds references to the caller's inputs and report, so it must not outlive them;
    // MapEnglishToHebrew uses it only as a temporary.
    Mapper(const std::vector<HebrewVerse>& hebrew, const KjvText& kjv,
           std::span<const BookInfo> books, MappingReport& report)
        : hebrew_(hebrew), kjv_(kjv.verses), books_(books), report_(report) {}

    bool Run(const std::vector<VerseMapEntry>& map, std::vector<std::vector<std::string>>& out) {
        // If a reference repeats, emplace keeps its first index.
        for (std::size_t h = 0; h < hebrew_.size(); ++h)
            hebrewAt_.emplace(hebrew_[h].ref, h);
        for (std::size_t k = 0; k < kjv_.size(); ++k)
            kjvAt_.emplace(kjv_[k].ref, k);
        // The two indexes must be filled first, since FindSources looks every map reference up in
        // them.
        if (!FindSources(map))
            return false;
        takers_.assign(kjv_.size(), {});
        // Hebrew verses are added in ascending order, so a split gives the earlier parts of a KJV
        // verse to earlier Hebrew verses.
        for (std::size_t h = 0; h < hebrew_.size(); ++h)
            for (const std::size_t k : sources_[h])
                takers_[k].push_back(h);
        // One empty piece per source, in source order. Distribute fills them, so a Hebrew verse
        // reads its sources in that order.
        pieces_.assign(hebrew_.size(), {});
        for (std::size_t h = 0; h < hebrew_.size(); ++h)
            for (const std::size_t k : sources_[h])
                pieces_[h].push_back({k, false, {}});
        // A failing split only records a problem, so every KJV verse is still tried and all
        // problems are gathered.
        for (std::size_t k = 0; k < kjv_.size(); ++k)
            Distribute(k);
        ReportMerges();
        // Runs after Distribute because PieceOf skips attached pieces and the insertions must not
        // disturb the filled ones.
        AttachUntaken();
        out.assign(hebrew_.size(), {});
        std::size_t placed = 0, read = 0;
        for (std::size_t h = 0; h < hebrew_.size(); ++h) {
            for (const Piece& piece : pieces_[h])
                out[h].insert(out[h].end(), piece.words.begin(), piece.words.end());
            if (out[h].empty())
                report_.problems.push_back("WLC " + Ref(hebrew_[h].ref) + " gets no English");
            placed += out[h].size();
        }
        for (std::size_t k = 0; k < kjv_.size(); ++k)
            read += WordsOf(k);
        // The count is compared only when nothing else failed, since a failed split already leaves
        // words unplaced.
        if (report_.problems.empty() && placed != read) // every KJV word lands exactly once
            report_.problems.push_back("internal error: " + std::to_string(placed) + " of " +
                                       std::to_string(read) + " KJV words placed");
        return report_.problems.empty();
    }

private:
    std::string Ref(const VerseRef& ref) const { return FormatRef(ref, books_); }

    // Each Hebrew verse takes the KJV verses its map entries name, in file order. Where no
    // entry covers it (or only one half of it), the KJV verse of the same number supplies the
    // rest: first when the entries cover the second half, last when they cover the first.
    bool FindSources(const std::vector<VerseMapEntry>& map) {
        // Grouping keeps each Hebrew verse's entries in map file order.
        std::vector<std::vector<const VerseMapEntry*>> entriesOf(hebrew_.size());
        // Every entry is checked before returning, so all bad references are reported, not just
        // the first.
        for (const VerseMapEntry& e : map) {
            const auto h = hebrewAt_.find(e.wlc);
            if (h == hebrewAt_.end()) {
                report_.problems.push_back("VerseMap.xml names WLC " + Ref(e.wlc) +
                                           ", which the WLC text does not have");
            } else if (!kjvAt_.contains(e.kjv)) {
                report_.problems.push_back("VerseMap.xml maps WLC " + Ref(e.wlc) + " to KJV " +
                                           Ref(e.kjv) + ", which the KJV text does not have");
            } else {
                entriesOf[h->second].push_back(&e);
            }
        }
        if (!report_.problems.empty())
            return false;
        sources_.assign(hebrew_.size(), {});
        for (std::size_t h = 0; h < hebrew_.size(); ++h) {
            std::vector<std::size_t>& src = sources_[h];
            bool whole = false, first = false, second = false;
            for (const VerseMapEntry* e : entriesOf[h]) {
                const std::size_t k = kjvAt_.at(e->kjv);
                // A KJV verse named by several entries for one Hebrew verse, e.g. for both halves,
                // becomes one source.
                if (std::find(src.begin(), src.end(), k) == src.end())
                    src.push_back(k);
                whole |= e->wlcPart == 0;
                first |= e->wlcPart == 'a';
                second |= e->wlcPart == 'b';
            }
            // A whole-verse entry, or entries for both halves, needs no same-number fill.
            if (whole || (first && second))
                continue;
            // The fill is skipped when the KJV lacks the same reference or already supplies it.
            const auto same = kjvAt_.find(hebrew_[h].ref);
            if (same == kjvAt_.end() ||
                std::find(src.begin(), src.end(), same->second) != src.end())
                continue;
            // With only the second half covered by KJV X, the sources become [same, X]. A verse
            // with no entries has an empty list, so the insert makes the same-number verse its
            // only source.
            if (first)
                src.push_back(same->second);
            else
                src.insert(src.begin(), same->second);
        }
        return true;
    }

    std::size_t WordsOf(std::size_t k) const { return kjv_[k].title.size() + kjv_[k].body.size(); }

    // The weight Hebrew verse h has in the split of KJV verse k: its letters, shared evenly
    // among its KJV sources when it has several (how much of it translates which source is
    // not known).
    double Expected(std::size_t h) const {
        // The floor of 1 keeps a letterless verse from weight 0. E.g. 30 letters over 2 sources
        // weigh 15.
        return std::max(static_cast<double>(hebrew_[h].letters.size()), 1.0) /
               static_cast<double>(sources_[h].size());
    }

    // Attached pieces are skipped so a lookup finds the piece created for source k.
    Piece& PieceOf(std::size_t h, std::size_t k) {
        for (Piece& piece : pieces_[h])
            if (piece.kjv == k && !piece.attached)
                return piece;
        return pieces_[h].front(); // unreachable: every source has a piece
    }

    void Distribute(std::size_t k) {
        const std::vector<std::size_t>& takers = takers_[k];
        const KjvVerse& verse = kjv_[k];
        const std::size_t n = takers.size();
        // Untaken verses are left for AttachUntaken.
        if (n == 0)
            return;
        if (n == 1) {
            PieceOf(takers[0], k).words = Joined(verse);
            return;
        }
        std::vector<std::vector<std::string>> parts;
        bool titleApart = false;
        // The title must have a word for each leading verse. E.g. with 3 takers, a title of at
        // least 2 words is cut between the first two by weight, and the whole body goes to the
        // third.
        if (!verse.title.empty() && !verse.body.empty() && verse.title.size() >= n - 1) {
            // The Hebrew counts a psalm's superscription as its own verse (or two): the title
            // goes to the leading Hebrew verses and the body to the last.
            titleApart = true;
            std::vector<double> expected;
            for (std::size_t i = 0; i + 1 < n; ++i)
                expected.push_back(Expected(takers[i]));
            parts = SplitWordsInto(verse.title, expected);
            parts.push_back(verse.body);
        } else {
            const std::vector<std::string> all = Joined(verse);
            // The pieces of this KJV verse stay empty, which can also leave a Hebrew verse with no
            // English.
            if (all.size() < n) {
                report_.problems.push_back("KJV " + Ref(verse.ref) + " has " +
                                           std::to_string(all.size()) + " words for " +
                                           std::to_string(n) + " Hebrew verses");
                return;
            }
            std::vector<double> expected;
            for (const std::size_t h : takers)
                expected.push_back(Expected(h));
            parts = SplitWordsInto(all, expected);
        }
        // One report line per split shows each part beside its Hebrew verse.
        std::string line = "KJV " + Ref(verse.ref) + (titleApart ? " (title apart) ->" : " ->");
        for (std::size_t i = 0; i < n; ++i) {
            line += (i ? " | " : " ") + Ref(hebrew_[takers[i]].ref) + " " + Quote(parts[i]);
            PieceOf(takers[i], k).words = std::move(parts[i]);
        }
        report_.splits.push_back(std::move(line));
    }

    void ReportMerges() {
        for (std::size_t h = 0; h < hebrew_.size(); ++h) {
            // Only Hebrew verses with two or more sources are merges.
            if (sources_[h].size() < 2)
                continue;
            std::string line = "WLC " + Ref(hebrew_[h].ref) + " <-";
            for (std::size_t i = 0; i < sources_[h].size(); ++i)
                line += (i ? " + KJV " : " KJV ") + Ref(kjv_[sources_[h][i]].ref) +
                        (takers_[sources_[h][i]].size() > 1 ? " (part)" : "");
            report_.merges.push_back(std::move(line));
        }
    }

    // A KJV verse no Hebrew verse takes (Neh 7:68 is not in the Leningrad Codex) is not
    // dropped: it follows the KJV verse before it, or precedes the one after it when it opens
    // its book.
    void AttachUntaken() {
        // kjv_ is in export order, so it is sorted by reference, which compares book, chapter,
        // then verse. stable_sort keeps equal references in index order.
        std::vector<std::size_t> order(kjv_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return kjv_[a].ref < kjv_[b].ref; });
        const auto sameBook = [&](std::size_t a, std::size_t b) {
            return kjv_[a].ref.book == kjv_[b].ref.book;
        };
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::size_t k = order[i];
            if (!takers_[k].empty())
                continue;
            std::optional<std::size_t> before, after;
            // Scans backwards for the nearest taken verse and stops at the book boundary.
            for (std::size_t j = i; j-- > 0 && sameBook(order[j], k);) {
                if (!takers_[order[j]].empty()) {
                    before = order[j];
                    break;
                }
            }
            // Searches forwards only when nothing before is taken, i.e. the untaken run opens its
            // book.
            if (!before) {
                for (std::size_t j = i + 1; j < order.size() && sameBook(order[j], k); ++j) {
                    if (!takers_[order[j]].empty()) {
                        after = order[j];
                        break;
                    }
                }
            }
            Piece piece{k, true, Joined(kjv_[k])};
            const std::string what = "KJV " + Ref(kjv_[k].ref) + " (no WLC verse) ";
            if (before) {
                // The verse goes after the piece of before in the last Hebrew verse taking it, and
                // past any pieces already attached there. E.g. with k5 taken and k6, k7 untaken,
                // the result is [k5, k6, k7].
                const std::size_t h = takers_[*before].back();
                auto& list = pieces_[h];
                auto at = std::find_if(list.begin(), list.end(), [&](const Piece& p) {
                    return p.kjv == *before && !p.attached;
                });
                // The empty body only advances past earlier attachments.
                for (++at; at != list.end() && at->attached; ++at) {
                }
                list.insert(at, std::move(piece));
                report_.attachments.push_back(what + "appended to WLC " + Ref(hebrew_[h].ref) +
                                              ", after KJV " + Ref(kjv_[*before].ref));
            } else if (after) {
                // Goes before the piece of after in its first taker. Untaken k1 and k2 ahead of k3
                // each insert right before k3, giving [k1, k2, k3], since attaching leaves takers_
                // unchanged.
                const std::size_t h = takers_[*after].front();
                auto& list = pieces_[h];
                const auto at = std::find_if(list.begin(), list.end(), [&](const Piece& p) {
                    return p.kjv == *after && !p.attached;
                });
                list.insert(at, std::move(piece));
                report_.attachments.push_back(what + "prepended to WLC " + Ref(hebrew_[h].ref) +
                                              ", before KJV " + Ref(kjv_[*after].ref));
            } else {
                // No verse of the book has any taker.
                report_.problems.push_back("KJV " + Ref(kjv_[k].ref) +
                                           ": no verse of its book is mapped to the WLC");
            }
        }
    }

    const std::vector<HebrewVerse>& hebrew_;
    const std::vector<KjvVerse>& kjv_;
    std::span<const BookInfo> books_;
    MappingReport& report_;
    // Reference-to-index lookups filled at the start of Run.
    std::map<VerseRef, std::size_t> hebrewAt_;
    std::map<VerseRef, std::size_t> kjvAt_;
    std::vector<std::vector<std::size_t>> sources_; // per Hebrew verse, KJV verses in order
    std::vector<std::vector<std::size_t>> takers_;  // per KJV verse, Hebrew verses in order
    std::vector<std::vector<Piece>> pieces_;        // per Hebrew verse
};

} // namespace

bool MapEnglishToHebrew(const std::vector<HebrewVerse>& hebrew, const KjvText& kjv,
                        const std::vector<VerseMapEntry>& map, std::span<const BookInfo> books,
                        MappedEnglish& out, std::string& error) {
    MappedEnglish result;
    // The report is kept in result whether or not the run succeeds.
    const bool ok = Mapper(hebrew, kjv, books, result.report).Run(map, result.words);
    if (!ok) {
        const auto& problems = result.report.problems;
        error = "the KJV cannot be laid onto the WLC verses:";
        // Lists at most 20 problems, then counts the rest.
        for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
            error += "\n  " + problems[i];
        if (problems.size() > 20)
            error += "\n  ... and " + std::to_string(problems.size() - 20) + " more";
    }
    // out is assigned even on failure, so the caller still gets the partial words and the full
    // report.
    out = std::move(result);
    return ok;
}

} // namespace tavlon::corpus_tool
