#pragma once
// The prompt window: a small borderless box beside the main window (see
// PromptPlacement.h), above it only, not above other programs, that tells
// the user what the folder chooser is asking for, how a search is going and
// what a batch is packing.

#include <QWidget>

class QTextEdit;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QTextEdit* Memo1; // the prompt text, centred and wrapped

    // Empties the memo and shows line (nothing for an empty line).
    void setPrompt(const QString& line);
    QString promptText() const;
    // How a running search goes: folders read and matches so far, and the
    // folder being read (shortened in its middle to fit).
    void setSearchProgress(int folders, int matches, const QString& folder);

    // Places the window beside `main` (a top-level window) on its screen.
    void placeBeside(const QWidget* main);
};
