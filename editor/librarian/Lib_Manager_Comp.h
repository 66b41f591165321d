#pragma once

#include "LibClass.h"
#include "Plugin_Bank.h"
#include "editor/controls/WinMovCan.h"

//==============================================================================
/**
    The content of the library window: a title bar that moves the window and
    holds its tool buttons, the two page buttons, and the pages ("LIBRARY",
    LibClass, and "PRESET BANK", Plugin_Bank), each made the first time it is
    shown.

    Program, bank and library files dropped on the window from the desktop come
    into the library with the questions of a load.
*/
class Lib_Manager_Comp : public juce::Component,
                         public juce::DragAndDropContainer,
                         public juce::FileDragAndDropTarget
{
public:
    enum Page { libraryPage, presetBankPage };
    enum ButtonId { presetBankId = 1218, libraryId = 1217 };

    static constexpr int barY = 4, barHeight = 20, pageY = 62;

    /** A tool button or "DONE" of a page: 120 minimise, 121 full screen, 122 hide. */
    std::function<void (int code)> onToolClicked;

    Lib_Manager_Comp (TonvexAudioProcessor& processor, FileMan& files);
    ~Lib_Manager_Comp() override;

    /** Shows a page, making it on first use. */
    void showPage (Page page);

    Page getPage() const noexcept                       { return page; }
    const juce::String& getTitle() const noexcept       { return title; }

    /** The library page (made when first asked for). */
    LibClass& getLibraryPage();
    /** The preset bank page (made when first asked for). */
    Plugin_Bank& getPresetBankPage();

    LibBut& getPageButton (Page p) noexcept             { return p == libraryPage ? libraryButton : presetBankButton; }
    WinMovCan& getTools() noexcept                      { return tools; }

    //==============================================================================
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void pageDone();

    TonvexAudioProcessor& processor;
    FileMan& files;
    Page page = libraryPage;
    juce::String title;
    LibBut libraryButton { "LIBRARY", libraryId, 13.0f }, presetBankButton { "PRESET BANK", presetBankId, 13.0f };
    WinMovCan tools;
    std::unique_ptr<LibClass> library;
    std::unique_ptr<Plugin_Bank> presetBank;
    juce::ComponentDragger dragger;
    bool fileHover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};
