// A/B comparison on a real processor's parameter tree.
#include "editor/ABSlots.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace
{
class ABSlotsTest : public testing::Test
{
protected:
    VantrelReverbProcessor processor;
    // Built on the processor's own parameter tree, with slot 0 active.
    ABSlots ab { &processor.apvts, {}, 0 };

    // Reads the plain value that the processor sees, not the normalised one.
    float space() const { return processor.apvts.getRawParameterValue ("space")->load(); }
    void setSpace (float value)
    {
        auto* p = processor.apvts.getParameter ("space");
        // Converts the plain value to the 0..1 range before notifying, as a change from the host
        // would.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
};

TEST_F (ABSlotsTest, theFirstSwitchKeepsTheSoundAndEachSlotThenKeepsItsOwnEdits)
{
    setSpace (20.0f);          // editing A
    ab.select (1);
    // The first switch saves A, and because B was never stored, the current sound becomes B's
    // starting point.
    EXPECT_EQ (space(), 20.0f); // B starts as A was
    EXPECT_EQ (ab.active, 1);

    setSpace (70.0f);          // editing B
    ab.select (0);
    EXPECT_EQ (space(), 20.0f);
    ab.select (1);
    EXPECT_EQ (space(), 70.0f);
}

TEST_F (ABSlotsTest, selectingTheActiveSlotTouchesNothing)
{
    setSpace (20.0f);
    const auto before = processor.apvts.state;
    ab.select (0);
    EXPECT_EQ (space(), 20.0f);
    // Selecting the slot that is already active stores nothing in it.
    EXPECT_FALSE (ab.slots[0].isValid());
    EXPECT_TRUE (processor.apvts.state == before);  // the very same tree, not replaced
    // Indices outside the two slots are ignored and leave the active slot unchanged.
    for (const int outside : { -1, 2, 99 })
    {
        ab.select (outside);
        EXPECT_EQ (ab.active, 0);
    }
}

TEST_F (ABSlotsTest, copyToOtherGivesTheOtherSlotTheCurrentStateWithoutSwitching)
{
    setSpace (20.0f);
    ab.select (1);
    setSpace (70.0f);
    ab.select (0);             // A = 20, B = 70
    setSpace (33.0f);
    ab.copyToOther();          // "Copy A to B"
    EXPECT_EQ (ab.active, 0);
    EXPECT_EQ (space(), 33.0f);
    // The copy is detached, so edits made after it stay in A.
    setSpace (50.0f);          // later edits of A do not reach the copy
    ab.select (1);
    EXPECT_EQ (space(), 33.0f);
}

TEST_F (ABSlotsTest, rootPropertiesTravelWithTheSlots)
{
    // Properties set on the state root, next to the parameters, are saved and restored with each
    // slot.
    processor.apvts.state.setProperty ("uiEqRange", 18, nullptr);
    processor.apvts.state.setProperty ("dryWetView", true, nullptr);
    ab.select (1);
    processor.apvts.state.setProperty ("uiEqRange", 30, nullptr);
    processor.apvts.state.setProperty ("dryWetView", false, nullptr);
    ab.select (0);
    EXPECT_EQ (static_cast<int> (processor.apvts.state["uiEqRange"]), 18);
    EXPECT_TRUE (static_cast<bool> (processor.apvts.state["dryWetView"]));
    ab.select (1);
    EXPECT_EQ (static_cast<int> (processor.apvts.state["uiEqRange"]), 30);
}

TEST_F (ABSlotsTest, aSlotIsADeepCopyThatLaterEditsDoNotReach)
{
    setSpace (20.0f);
    ab.select (1);
    processor.apvts.state.setProperty ("uiEqRange", 9, nullptr);
    setSpace (90.0f);
    // Slot A holds the parameter child's value from the moment of the switch; the later edit to 90
    // changed only the live tree.
    EXPECT_EQ (static_cast<float> (ab.slots[0].getChildWithProperty ("id", "space")["value"]), 20.0f);
    EXPECT_FALSE (ab.slots[0].hasProperty ("uiEqRange"));
}
} // namespace
