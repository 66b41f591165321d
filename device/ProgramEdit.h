#pragma once

#include "model/ProgramPacking.h"

//==============================================================================
/**
    One change of the current program as it enters the edit entry: what
    changes (one parameter, one of the host's controller-side parameters, or the
    whole program), its new value, where the change comes from and where it
    stands in a gesture (a knob drag is moves and an end; a menu choice or a
    click is single).

    The origin decides what the entry does besides storing the value:
    - editor: the instrument gets the NRPN (or controller, or program change), the host
      its value with a gesture, the history a step;
    - host: the instrument gets the NRPN behind the host's delay; no history step
      (automation playback would bury the user's own steps);
    - instrument: nothing goes back to the instrument; the host hears it through its
      queue; the history makes one step of each knob turn;
    - undo, compare: the instrument and the host follow; the history only takes note;
    - program: a whole program from a paste, a file, a preset or the library: one step,
      and the instrument keeps its edit buffer until the program is sent;
    - audition: a program tried on the instrument (edit-buffer dump), never a step.
    Choosing another program (parameter programNumberIndex, any origin) starts a new history.
*/
struct ProgramEdit
{
    enum class Origin { editor, host, instrument, undo, compare, program, audition };
    enum class Gesture { single, move, end };
    enum class Kind { parameter, controller, program };

    Origin origin = Origin::editor;
    /** The model index (Kind::parameter) or the host index 624..881 (Kind::controller). */
    int index = 0;
    int value = 0;
    Gesture gesture = Gesture::single;
    Kind kind = Kind::parameter;
    /** The new program (Kind::program); it must live until the entry returns. */
    const ProgramRecord* program = nullptr;

    /** A whole program from the given origin. */
    static ProgramEdit wholeProgram (Origin o, const ProgramRecord& record) noexcept
    {
        ProgramEdit e;
        e.origin = o;
        e.kind = Kind::program;
        e.program = &record;
        return e;
    }

    /** One of the host's controller-side parameters (a wheel, a controller, pressure). */
    static ProgramEdit controllerValue (Origin o, int hostIndex, int value) noexcept
    {
        ProgramEdit e;
        e.origin = o;
        e.kind = Kind::controller;
        e.index = hostIndex;
        e.value = value;
        return e;
    }

    /** True when the host's gesture around the parameter ends with this change. */
    bool endsGesture() const noexcept { return gesture != Gesture::move; }

    /** True for a whole program replacing the current one. */
    bool isWholeProgram() const noexcept { return kind == Kind::program && program != nullptr; }
};

//==============================================================================
/** Where every change of the current program enters (any thread, never blocking). */
class ProgramEditEntry
{
public:
    virtual ~ProgramEditEntry() = default;

    /** Applies one change of the current program. */
    virtual void applyEdit (const ProgramEdit&) = 0;
};
