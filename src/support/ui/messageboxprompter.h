#pragma once

#include "support/prompter.h"

class QWidget;

namespace tavistra {

// Shows prompts as modal message boxes over the program's active window.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    PromptAnswer show(const PromptMessage& message) override;

private:
    QWidget* m_parent;
};

} // namespace tavistra
