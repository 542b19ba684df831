#pragma once

#include "formfile.h"
#include "members.h"
#include "sizer/CControlSizer.h"

#include <QUndoCommand>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

class frmDesign;

// The steps of a document's history. Each holds only what its change
// touched, and names controls by pool and index, since a member that a step
// took out comes back as a new widget. A step is pushed to do its change:
// Qt's stack does it by the step's redo(), the first time as every later one.
namespace history {

using members::ControlKey;
using members::MemberPlace;

class Step : public QUndoCommand {
public:
    void redo() final;
    void undo() final;

protected:
    Step(frmDesign *doc, const QString &text) : QUndoCommand(text), m_doc(doc) {}
    virtual void back() = 0;
    virtual void forth() = 0;
    frmDesign *doc() const { return m_doc; }
    members::Members &members() const;
    // For a change that its gesture made already as it ran: the push that
    // records it leaves it as it is.
    void madeAlready() { m_madeAlready = true; }

private:
    frmDesign *m_doc;
    bool m_madeAlready = false;
};

// New bounds of one control from a drag or a nudge, which the sizer has
// applied as the gesture ran. Nudges of one control by one kind of key, one
// after another, become one step.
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

// What brought a member into use: its step's name.
enum class Arrival : uint8_t { Place, Paste, Duplicate };

// A placement from the toolbox, a paste or a duplicate: a pool's counter
// raised, and a member made and shown, or member 0 brought to its place;
// a paste gives it the copied caption, text or picture.
class PlaceStep final : public Step {
public:
    // What member 0 was before the step took it where it is, with its
    // content for a step that gives it another.
    struct Before {
        MemberPlace place;
        QVariant content;
    };

    // `before` is none for a member that the step makes; `content` none for
    // a placement, which leaves the content as it is; `kept` what a copy
    // carried of its file, none for a placement.
    PlaceStep(frmDesign *doc, Arrival arrival, ControlKey member, int16_t counterBefore, int16_t counterAfter,
              ControlKey selectedBefore, std::optional<Before> before, const ControlBounds &after,
              std::optional<QVariant> content, const QList<uiform::KeptProperty> &kept = {});

private:
    void back() override;
    void forth() override;

    std::unique_ptr<const Before> m_before;
    std::unique_ptr<const QVariant> m_content;
    // Done, what the file's record held for the member that stood there;
    // undone, the placed control's own.
    std::unique_ptr<formfile::Record::Member> m_entry;
    ControlBounds m_after;
    ControlKey m_member;
    ControlKey m_selectedBefore;
    int16_t m_counterBefore;
    int16_t m_counterAfter;
    // A placement from the toolbox leaves the focus where it is, as it is
    // made; a paste, a duplicate and every redo give it to the control.
    bool m_focusing;
};

// What took a member out of use: its step's name.
enum class Departure : uint8_t { Delete, Cut };

// A deletion or a cut: a pool's counter lowered, and member 0 cleared and
// hidden, or a later member taken out.
class DeleteStep final : public Step {
public:
    // `cleared` is the caption, text or picture that the deletion cleared or
    // took along; an empty one is not kept.
    DeleteStep(frmDesign *doc, Departure departure, ControlKey member, int16_t counterBefore, int16_t counterAfter,
               const MemberPlace &before, const QVariant &cleared);

private:
    void back() override;
    void forth() override;

    MemberPlace m_before;
    std::unique_ptr<const QVariant> m_cleared;
    // Done, what the file's record held for the member taken out.
    std::unique_ptr<formfile::Record::Member> m_entry;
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

// A member's caption or text typed on the document.
class TextStep final : public Step {
public:
    TextStep(frmDesign *doc, ControlKey member, const QString &before, const QString &after);

private:
    void back() override;
    void forth() override;
    void show(const QString &text);

    QString m_before;
    QString m_after;
    ControlKey m_member;
};

} // namespace history
