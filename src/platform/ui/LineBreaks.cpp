/*
 * Finds where a paragraph may be broken into lines and where its user-visible characters end,
 * using ICU. Both public functions go through Boundaries, which runs a per-thread iterator and
 * converts its UTF-16 offsets to code point indices. The results ascend, leave out 0 and end with
 * the paragraph's length; an empty paragraph gives none. Line breaks are then filtered for Korean.
 */
#include "platform/ui/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/io/Log.h"

namespace tako {

namespace {

enum class Unit { Line, Character };

// ICU's iterators load their rules (and the Thai dictionary) once; each kind is made once per thread.
icu::BreakIterator* Iterator(Unit unit) {
    // An iterator carries its text and position, so threads cannot share one.
    thread_local std::unique_ptr<icu::BreakIterator> line;
    thread_local std::unique_ptr<icu::BreakIterator> character;
    std::unique_ptr<icu::BreakIterator>& slot = unit == Unit::Line ? line : character;
    if (slot == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& root = icu::Locale::getRoot();
        slot.reset(unit == Unit::Line ? icu::BreakIterator::createLineInstance(root, status)
                                      : icu::BreakIterator::createCharacterInstance(root, status));
        if (U_FAILURE(status)) {
            // Leaves the slot null, so Boundaries falls back and the next call tries again.
            slot.reset();
            static bool reported = false;
            if (!reported) {
                reported = true;
                Log::PlatformError(std::string("Text: ICU has no break rules (") + u_errorName(status) +
                                   "); lines break only where they must");
            }
        }
    }
    return slot.get();
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

std::vector<std::size_t> Boundaries(std::u32string_view paragraph, Unit unit) {
    std::vector<std::size_t> out;
    if (paragraph.empty()) return out;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(paragraph.data()),
                                                                  static_cast<int32_t>(paragraph.size()));
    icu::BreakIterator* it = Iterator(unit);
    if (it == nullptr) {
        // Without rules the paragraph's end is the only boundary, for lines and characters alike.
        out.push_back(paragraph.size());
        return out;
    }
    it->setText(text);
    // UTF-16 offsets back to code points: walk both together.
    std::size_t codePoint = 0;
    int32_t unit16 = 0;
    // Starting with next() skips the boundary at 0, so callers may read the character before any
    // returned index.
    for (int32_t at = it->next(); at != icu::BreakIterator::DONE; at = it->next()) {
        // A character beyond U+FFFF takes two UTF-16 units but one step here: for "a😀b" the
        // character offsets 1, 3, 4 become 1, 2, 3.
        while (unit16 < at) {
            unit16 = text.moveIndex32(unit16, 1);
            ++codePoint;
        }
        out.push_back(codePoint);
    }
    if (out.empty() || out.back() != paragraph.size()) out.push_back(paragraph.size());
    return out;
}

}  // namespace

std::vector<std::size_t> LineBreakOpportunities(std::u32string_view paragraph) {
    std::vector<std::size_t> breaks = Boundaries(paragraph, Unit::Line);
    // Korean is set with whole words on a line: no break between two Hangul letters.
    std::erase_if(breaks, [&](std::size_t at) {
        // In "한국 말" the break at 1 goes, while 3, after the space, stays. The size check keeps the
        // final break and guards the read at that index.
        return at < paragraph.size() && IsHangul(paragraph[at - 1]) && IsHangul(paragraph[at]);
    });
    return breaks;
}

std::vector<std::size_t> CharacterBoundaries(std::u32string_view paragraph) {
    return Boundaries(paragraph, Unit::Character);
}

}  // namespace tako
