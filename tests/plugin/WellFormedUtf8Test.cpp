/*
 * Checks isWellFormedUtf8 against two named tables. Sequences that must be accepted include the
 * empty one and the edge of each length class. Every malformed case must be refused, and a failure
 * reports the case's name.
 */
#include "plugin/WellFormedUtf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace vantrel;

// Cases from the standard's table of well-formed byte sequences and its edges.
TEST (WellFormedUtf8, acceptsTheStandardsSequencesAndRefusesEverythingElse)
{
    // The edge cases are the last three-byte sequence before the surrogates and the highest
    // four-byte sequence.
    const std::pair<const char*, std::string> accepted[] = {
        { "ASCII", "<a b=\"1\"/>" },
        { "two bytes", "\xc3\xa9" },
        { "three bytes", "\xe2\x82\xac" },
        { "last before the surrogates", "\xed\x9f\xbf" },
        { "four bytes", "\xf0\x9d\x84\x9e" },
        { "the last code point", "\xf4\x8f\xbf\xbf" },
        { "nothing", "" },
    };
    const std::pair<const char*, std::string> refused[] = {
        { "a lead byte before a byte that does not continue it", "<e></\xd9S>" },
        { "a lone continuation byte", "a\x80" },
        { "a sequence cut short by the end", "\xe2\x82" },
        { "overlong two bytes", "\xc0\xaf" },
        { "overlong three bytes", "\xe0\x80\xaf" },
        { "overlong four bytes", "\xf0\x80\x80\xaf" },
        { "a surrogate", "\xed\xa0\x80" },
        { "past the last code point", "\xf4\x90\x80\x80" },
        { "a byte that never occurs", "\xff" },
        { "a third byte that does not continue", "\xe2\x82(" },
    };
    // size() excludes std::string's terminator, so the empty case passes a length of zero.
    for (const auto& [name, bytes] : accepted)
        EXPECT_TRUE (isWellFormedUtf8 (bytes.data(), bytes.size())) << name;
    for (const auto& [name, bytes] : refused)
        EXPECT_FALSE (isWellFormedUtf8 (bytes.data(), bytes.size())) << name;
}
