#pragma once

#include "sizer/CControlSizer.h"

#include <QUndoCommand>
#include <QVariant>
#include <cstdint>
#include <memory>

class frmDesign;

// The steps of a document's history. Each holds only what its change
// touched, and names controls by pool and index, since a member that a step
// took out comes back as a new widget.
namespace history {

// A control of a document by what outlives its widget: a pool's position in
// the pool table and a member's index, or `handles` and a handle's id.
// No pool names no control.
struct ControlKey {
    int8_t pool = -1;
    int16_t index = 0;

    static constexpr int8_t handles = 4;
    bool names() const { return pool >= 0; }
    friend bool operator==(const ControlKey &, const ControlKey &) = default;
};

// What a member was before a step took it out or placed it anew: enough
// for it to stand again as it stood.
struct MemberPlace {
    ControlBounds bounds;
    // The control it stood just below, and its place in the tab order.
    ControlKey under;
    int16_t position = 0;
    bool visible = false;
};

class Step : public QUndoCommand {
public:
    // Qt's stack does a step as it takes it; the document has done it
    // already, so that first time does nothing.
    void redo() final;
    void undo() final;

protected:
    Step(frmDesign *doc, const QString &text) : QUndoCommand(text), m_doc(doc) {}
    virtual void back() = 0;
    virtual void forth() = 0;
    frmDesign *doc() const { return m_doc; }

private:
    frmDesign *m_doc;
    bool m_taken = false;
};

// New bounds of one control from a drag or a nudge. Nudges of one control
// by one kind of key, one after another, become one step.
class BoundsStep final : public Step {
public:
    BoundsStep(frmDesign *doc, ControlKey control, const ControlBounds &before, const ControlBounds &after,
               CControlSizer::Gesture gesture);
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void back() override;
    void forth() override;

    ControlBounds m_before;
    ControlBounds m_after;
    ControlKey m_control;
    CControlSizer::Gesture m_gesture;
};

// A placement from the toolbox: a pool's counter raised, and a member made
// and shown, or member 0 brought to the middle.
class PlaceStep final : public Step {
public:
    // `before` is where member 0 stood, which a placement takes where it is;
    // none for a member that the placement made.
    PlaceStep(frmDesign *doc, ControlKey member, int16_t counterBefore, int16_t counterAfter, ControlKey selectedBefore,
              const MemberPlace *before, const ControlBounds &after);

private:
    void back() override;
    void forth() override;

    std::unique_ptr<const MemberPlace> m_before;
    ControlBounds m_after;
    ControlKey m_member;
    ControlKey m_selectedBefore;
    int16_t m_counterBefore;
    int16_t m_counterAfter;
};

// A deletion: a pool's counter lowered, and member 0 cleared and hidden, or
// a later member taken out.
class DeleteStep final : public Step {
public:
    // `cleared` is the caption, text or picture that the deletion cleared or
    // took along; an empty one is not kept.
    DeleteStep(frmDesign *doc, ControlKey member, int16_t counterBefore, int16_t counterAfter, const MemberPlace &before,
               const QVariant &cleared);

private:
    void back() override;
    void forth() override;

    MemberPlace m_before;
    std::unique_ptr<const QVariant> m_cleared;
    ControlKey m_member;
    int16_t m_counterBefore;
    int16_t m_counterAfter;
};

// A full stop that hid a button.
class HideStep final : public Step {
public:
    HideStep(frmDesign *doc, ControlKey button, ControlKey selected);

private:
    void back() override;
    void forth() override;

    ControlKey m_button;
    ControlKey m_selected;
};

} // namespace history
