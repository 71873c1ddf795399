#pragma once

class QObject;

namespace zelvane {

// Files a screen is sending on its own (a markdown editor's attach tool,
// its drops and pastes), which ending the session would cut short. Whoever
// ends the session finds every such sender inside the window and asks about
// them with the task attachments, as HeldInput finds held input.
class UploadsInFlight {
public:
    virtual ~UploadsInFlight() = default;

    // Files on their way now, and files not started yet.
    virtual int sendingFiles() const = 0;
    virtual int waitingFiles() const = 0;
    // Drops the files not started yet and returns how many there were.
    virtual int cancelWaitingFiles() = 0;

    struct Count {
        int sending = 0;
        int waiting = 0;
    };
    // The files of every sender inside `root` (a window), none without one.
    static Count countIn(const QObject* root);
    // Drops the files not started yet of every sender inside `root` and
    // returns how many there were.
    static int cancelWaitingIn(const QObject* root);
};

} // namespace zelvane
