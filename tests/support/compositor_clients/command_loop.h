#pragma once

#include <functional>
#include <string>
#include <vector>

#include "key_strokes.h"

namespace velunari::e2e {

// Sends strokes to the compositor; false when it could not.
using SendStrokes = std::function<bool(const std::vector<KeyStroke>&)>;
// Answers a command of the compositor's own, in one line.
using AnswerOther = std::function<std::string(const std::string& command)>;

// Reads commands, one a line, from standard input and answers each with one
// line on standard output, so that the test knows when it is done:
// "keys NAMES…" (see KeyStrokes::Keys) and "type TEXT" go to send and are
// answered "ok N" (N strokes sent) or "error …"; every other line goes to
// other. Returns at the end of input.
void AnswerCommands(const KeyStrokes& strokes, const SendStrokes& send, const AnswerOther& other);

}  // namespace velunari::e2e
