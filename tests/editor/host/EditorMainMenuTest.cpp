// The main menu of the built .vst3's editor in our host, opened and chosen from with the mouse:
// its entries change the parameters the host reads back and the settings file of the user.
#include "support/HostedEditorFixture.h"

namespace
{
class EditorMainMenuTest : public OpenEditorTest
{
protected:
    // The newest pop-up's row `row` of `rows`, on the screen: rows of equal height inside a 5 px border.
    juce::Point<int> rowOfNewestPopup (int row, int rows)
    {
        const auto found = window->popups();
        if (found.empty())
            return {};
        const auto bounds = found.back().screenBounds;
        const int height = (bounds.getHeight() - 10) / rows;
        return { bounds.getX() + 40, bounds.getY() + 5 + height * row + height / 2 };
    }

    // Opens "..." and waits out the quarter second in which a menu ignores clicks.
    void openMenu()
    {
        ASSERT_TRUE (window->click ({ 915, 22 }));
        pump (400);
        ASSERT_FALSE (window->popups().empty());
    }

    static int storedTheme()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Vantrel Reverb";
        options.filenameSuffix = ".settings";
        options.folderName = "Vantrel Reverb";
        return juce::PropertiesFile (options).getIntValue ("theme", -1);
    }
};

TEST_F (EditorMainMenuTest, tailLockChosenWithTheMouseFlipsTheParameterTheHostSees)
{
    auto& tailLock = parameter ("tailLock");
    for (const float expected : { 0.0f, 1.0f })
    {
        auto before = allValues();
        openMenu();
        ASSERT_TRUE (window->clickOnScreen (rowOfNewestPopup (1, 3)));
        pump (100);
        EXPECT_EQ (tailLock.getValue(), expected);
        before[static_cast<size_t> (tailLock.getParameterIndex())] = expected;
        EXPECT_EQ (allValues(), before);
        EXPECT_TRUE (window->popups().empty());
    }
}

TEST_F (EditorMainMenuTest, everyThemeChosenWithTheMouseIsWrittenToTheSettingsFileAndMovesNoParameter)
{
    const auto before = allValues();
    for (const int theme : { 3, 1, 2, 0 })
    {
        openMenu();
        ASSERT_TRUE (window->clickOnScreen (rowOfNewestPopup (2, 3)));  // "Theme" opens its list
        pump (400);
        ASSERT_EQ (window->popups().size(), 2u);
        ASSERT_TRUE (window->clickOnScreen (rowOfNewestPopup (theme, 4)));
        pump (100);
        EXPECT_EQ (storedTheme(), theme);
        EXPECT_TRUE (window->popups().empty()) << theme;
    }
    EXPECT_EQ (allValues(), before);
}

TEST_F (EditorMainMenuTest, copyChosenWithTheMouseGivesTheOtherSlotThisMomentsSound)
{
    auto& space = parameter ("space");
    set ("space", "22");
    openMenu();
    ASSERT_TRUE (window->clickOnScreen (rowOfNewestPopup (0, 3)));  // "Copy A to B"
    set ("space", "77");
    ASSERT_TRUE (window->click ({ 449, 22 }));  // B
    pump (50);
    EXPECT_NEAR (space.getValue(), 0.22f, 1.0e-4f);
}
} // namespace
