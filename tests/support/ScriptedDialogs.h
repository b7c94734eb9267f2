// A dialog seam for tests: answers come from queues, messages and opened
// targets are recorded, and the clock is set by the test.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "Dialogs.h"

namespace tarnvik::test {

class ScriptedDialogs : public TkDialogs {
public:
    struct Message {
        QString Caption;
        QString Text;
    };
    struct Query {
        QString Caption;
        QString Prompt;
        QString Preset;
    };

    // Answers of the input query in order; nullopt (or an empty queue) cancels.
    std::deque<std::optional<QString>> InputAnswers;
    // Answers of the colour dialog in order; nullopt (or an empty queue) cancels.
    std::deque<std::optional<QColor>> ColourAnswers;
    // Answers of questions in order; an empty queue answers yes.
    std::deque<bool> AskAnswers;
    // Runs while a question is open, before it is answered (what happens
    // meanwhile in the window's event loop).
    std::function<void()> WhileAsking;
    // Results of the open action in order; an empty queue succeeds.
    std::deque<bool> OpenResults;

    std::vector<Message> Messages;
    std::vector<Query> Queries;
    struct Question {
        QString Caption;
        QString Text;
        QString Yes;
        QString No;
    };
    std::vector<Question> Questions;
    std::vector<QColor> ColourPresets;
    QStringList Opened;
    // The tick count returned; tests move it on with Advance.
    std::uint32_t Now = 100000;

    void Advance(std::uint32_t ms) { Now += ms; }
    // The texts of all messages shown, joined by newlines (for assertions).
    QString AllMessages() const;

    void MessageBox(const QString& caption, const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override;
    bool ChooseColour(const QColor& initial, QColor& chosen) override;
    bool Ask(const QString& caption, const QString& text, const QString& yes, const QString& no) override;
    // Records the target, also when the open fails.
    bool Open(const QString& target) override;
    std::uint32_t TickCount() override { return Now; }
};

}  // namespace tarnvik::test
