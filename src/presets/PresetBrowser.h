#pragma once

#include "PresetInfo.h"
#include "PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vantrel
{

// "★": the favourites toggle and every star cell.
extern const juce::String favoriteStar;

// The modal panel in which the user finds, marks, loads and saves presets: a search field and a
// favourites-only toggle over three columns (categories with "Save As...", the listed presets,
// and a detail pane that the save form replaces in save mode). Message thread only.
class PresetBrowser : public juce::Component
{
public:
    explicit PresetBrowser (PresetLibrary& library);
    ~PresetBrowser() override;

    // Every load from the list and every save from the form.
    std::function<void (const PresetInfo&)> onPresetLoaded;
    std::function<void()> onClose;

    void show();
    void showSaveForm();
    void close();
    void setSaveMode (bool on);
    void savePreset();

    void refreshList();
    void rebuildCategories();
    void selectCategory (int index);
    bool isRecentCategory (int index) const;
    void toggleFavorite (const juce::String& id);
    void loadPreset (const PresetInfo& info);
    void showDetails (const PresetInfo& info);

    const juce::StringArray& getCategories() const noexcept { return categories; }
    int getSelectedCategory() const noexcept { return selectedCategory; }
    const std::vector<PresetInfo>& getVisiblePresets() const noexcept { return visiblePresets; }
    const PresetInfo& getShownPreset() const noexcept { return shownPreset; }
    bool hasShownPresetYet() const noexcept { return hasShownPreset; }
    bool isSaveMode() const noexcept { return saveMode; }

    // The typed name as it may appear in a file name in the preset folder: no path separators, no
    // characters the file systems refuse, no control characters, no hidden or device names, at
    // most 128 characters and maxNameBytes in UTF-8, cut between characters. Empty when nothing
    // usable is left.
    static juce::String cleanPresetName (const juce::String& typed);
    static constexpr int maxNameLength = 128;
    // File names hold 255 bytes, and the XML writer first writes beside the preset a temporary
    // file named after it: the name, "_temp", up to 8 hex digits and ".vnt".
    static constexpr int maxFileNameBytes = 255;
    static constexpr int maxNameBytes = maxFileNameBytes - 5 - 8 - 4;

    static constexpr int rowHeight = 24;

    // Shown by the save form when the file could not be written.
    static constexpr auto saveFailedText = "Could not save the preset.";

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void inputAttemptWhenModal() override;

    class CategoryColumn : public juce::Component
    {
    public:
        explicit CategoryColumn (PresetBrowser& owner);

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        bool inSaveAsRow (juce::Point<int> position) const;

        PresetBrowser& owner;
        bool saveAsHovered = false;
    };

    class PresetColumn : public juce::Component
    {
    public:
        explicit PresetColumn (PresetBrowser& owner);

        void mouseMove (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        int getHoveredRow() const noexcept { return hoveredRow; }
        void clearHover();

    private:
        int rowAt (juce::Point<int> position) const;

        PresetBrowser& owner;
        int hoveredRow = -1;
    };

    class DetailPane : public juce::Component
    {
    public:
        explicit DetailPane (PresetBrowser& owner);

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        PresetBrowser& owner;
    };

private:
    void applyColours();
    void layOutSaveForm (juce::Rectangle<int> area);
    juce::String currentCategoryName() const;

    PresetLibrary& library;
    juce::StringArray categories;
    int selectedCategory = 0;
    bool favoritesOnly = false;
    std::vector<PresetInfo> visiblePresets;
    PresetInfo shownPreset;
    bool hasShownPreset = false;

    juce::TextEditor searchField;
    juce::TextButton favoritesToggle;
    CategoryColumn categoryColumn { *this };
    PresetColumn presetColumn { *this };
    juce::Viewport viewport;
    DetailPane detailPane { *this };

    juce::TextEditor nameField;
    juce::ComboBox categoryBox;
    juce::TextEditor authorField;
    juce::TextEditor descriptionField;
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton cancelButton { "CANCEL" };
    juce::Label saveFailedLabel;
    bool saveMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};

} // namespace vantrel
