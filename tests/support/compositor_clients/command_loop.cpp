/*
 * Splits each input line at its first space, sends the strokes for keys and type, and passes other
 * lines whole to the caller's handler.
 */
#include "command_loop.h"

#include <iostream>
#include <optional>

namespace velunari::e2e {

void AnswerCommands(const KeyStrokes& strokes, const SendStrokes& send, const AnswerOther& other) {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string verb = line.substr(0, line.find(' '));
    // Only the first space is dropped, so "type  a" still types a space before the a.
    const std::string rest = verb.size() < line.size() ? line.substr(verb.size() + 1) : "";
    std::string answer;
    if (verb == "keys" || verb == "type") {
      const std::optional<std::vector<KeyStroke>> keys =
          verb == "keys" ? strokes.Keys(rest) : strokes.Text(rest);
      if (!keys) {
        answer = "error no US keys for: " + rest;
      } else {
        answer = send(*keys) ? "ok " + std::to_string(keys->size())
                             : "error the compositor did not take the keys";
      }
    } else {
      answer = other(line);
    }
    // endl flushes, so a waiting test gets its answer before the next read blocks.
    std::cout << answer << std::endl;
  }
}

}  // namespace velunari::e2e
