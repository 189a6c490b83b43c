// Completing a place typed from the file's places, and typing through the offer.
#include "census/placecompletion.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// Sorted ignoring case, one entry per group, as the loader builds it.
std::vector<placerec> sampleplaces()
{
    return {
        {"Leeds, Yorkshire", 4},
        {"Wakefield, Yorkshire", 1},
        {"Warrington, Lancashire", 3},
        {"Warwick, Warwickshire", 5},
        {"warwick, Warwickshire, England", 5},
        {"Wigan, Lancashire", 9},
        {"York", 2},
    };
}

} // namespace

TEST(PlaceCompletion, MostUsedPlaceWinsAndFirstOnATie)
{
    const auto places = sampleplaces();
    // Warwick (5) beats Warrington (3); a tie of 5: the first; Wigan (9).
    const std::pair<const char16_t*, int> cases[] = {
        {u"war", 3},       {u"WARW", 3},     {u"Warr", 2}, {u"w", 5}, {u"york", 6}, {u"Leeds, Yorkshire", 0},
        {u"Aberdeen", -1}, {u"Zennor", -1}, {u"", -1},    {u"Leeds, Yorkshire, England", -1}};
    for (const auto& [typed, found] : cases)
        EXPECT_EQ(bestplace(places, typed), found) << QString::fromUtf16(typed).toStdString();
    EXPECT_EQ(bestplace({}, u"war"), -1);
    // Letters beyond ASCII compare ignoring case too.
    const std::vector<placerec> accented = {{"Échirolles, Isère", 2}, {"Ödeshög", 1}};
    EXPECT_EQ(bestplace(accented, u"éch"), 0);
    EXPECT_EQ(bestplace(accented, u"öDE"), 1);
}

TEST(PlaceCompletion, OffersTheRestSelectedOnlyAtTheEndOfTheText)
{
    const auto places = sampleplaces();
    EXPECT_EQ(completeplace(places, {"war", 3, 0}), (placebox{"Warwick, Warwickshire", 3, 18}));
    // The name's own spelling replaces the typed letters' case.
    EXPECT_EQ(completeplace(places, {"LEEDS, YORKSHIRE", 16, 0}), (placebox{"Leeds, Yorkshire", 16, 0}));

    // The caret inside the text, a selection, nothing typed, nothing offered.
    const placebox none[] = {{"war", 1, 0}, {"war", 1, 2}, {"", 0, 0}, {"Zennor", 6, 0}};
    for (const placebox& box : none)
        EXPECT_FALSE(completeplace(places, box)) << box.text.toStdString() << box.selstart;
}

TEST(PlaceCompletion, TypingTheOfferedLetterWalksThroughTheOffer)
{
    const placebox offered{"Warwick, Warwickshire", 3, 18};
    EXPECT_EQ(typethrough(offered, u"w"), (placebox{"Warwick, Warwickshire", 4, 17}));
    for (const char16_t* key : {u"W", u"r", u"\b", u""}) // case matters
        EXPECT_FALSE(typethrough(offered, key)) << QString::fromUtf16(key).toStdString();
    // With one character selected the key is entered as usual.
    EXPECT_FALSE(typethrough({"Leeds", 4, 1}, u"s"));
    EXPECT_FALSE(typethrough({"Leeds", 5, 0}, u"s"));
    // A selection inside the text shrinks to the end of the text.
    EXPECT_EQ(typethrough({"Leeds, Yorkshire", 0, 3}, u"L"), (placebox{"Leeds, Yorkshire", 14, 2}));
}
