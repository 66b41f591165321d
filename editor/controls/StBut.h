#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The library window's button. It tells its listeners about the press (code
    1215) and about a release inside the button (code 1216, after a change
    broadcast), and lights up while the mouse is over it.

    Look 0 is a dark key, look 1 the painted key of StsBut, look 2 an accented key.
*/
class StBut : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    static constexpr int pressCode = 1215, releaseCode = 1216;

    class Listener
    {
    public:
        /** Destructor. */
        virtual ~Listener() = default;

        /** A press (1215) or a release inside the button (1216) of the button with this id. */
        virtual void stButEvent (int code, int id) = 0;
    };

    /** A button with its text, id, look (0, 1 or 2) and font height. */
    StBut (const juce::String& text, int id, int look, float fontHeight);

    /** Adds a listener (adding twice has no effect). */
    void addListener (Listener*);
    /** Removes a listener. */
    void removeListener (Listener*);

    /** Changes the text and repaints. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }
    /** The id given at construction. */
    int getId() const noexcept { return id; }
    /** The look (0, 1 or 2). */
    int getLook() const noexcept { return look; }
    /** True while the mouse is over the button. */
    bool isHovered() const noexcept { return hover; }
    /** True between a press and its release. */
    bool isPressed() const noexcept { return pressed; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void tell (int code);
    void paintPaintedLook (juce::Graphics&);
    void paintKeyLook (juce::Graphics&, juce::Colour face, juce::Colour edge);

    juce::String text;
    int id, look;
    float fontHeight;
    bool hover = false, pressed = false;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StBut)
};
