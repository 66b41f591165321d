#pragma once

//==============================================================================
/**
    One change of the current program as it enters the processor's edit entry:
    which parameter, its new value, where the change comes from and where it
    stands in a gesture (a knob drag is a start, moves and an end; a menu
    choice or a click is single).
*/
struct ProgramEdit
{
    enum class Origin { editor, undo, compare };
    enum class Gesture { single, move, end };

    Origin origin = Origin::editor;
    int index = 0;
    int value = 0;
    Gesture gesture = Gesture::single;

    /** True when the host's gesture around the parameter ends with this change. */
    bool endsGesture() const noexcept { return gesture != Gesture::move; }
};
