#pragma once
// The manual page's OPTIONS section and the bash completion, written from
// the options table (cli/OptionTable.h) when Trelvik is built, so that they
// say what --help says and what the parser takes.

#include <QString>

// The OPTIONS section in man(7) markup, from ".SH OPTIONS" on.
QString manOptionsSection();

// A manual page made from template: its line "%OPTIONS%" becomes the OPTIONS
// section. Empty when the template has no such line.
QString manPage(const QString& manTemplate);

// A bash-completion script for trelvik, for bash-completion's completions
// folder: commands, modes, each command's options, and for an option's value
// folders or its choices.
QString bashCompletion();
