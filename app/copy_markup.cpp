#include "copy_markup.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QTimer>
#include <memory>
#include <new>
#include <vector>

#include "clipboard_lifetime.h"
#include "command_line_options.h"
#include "copy_focus.h"
#include "default_platform.h"
#include "detached_server.h"
#include "display_check.h"
#include "input_lines.h"
#include "localized_text.h"
#include "markup_lines.h"
#include "program_name.h"
#include "session_clipboard.h"
#include "session_signals.h"
#include "text_markup.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;
// How long a Wayland compositor may take to give the program's window the
// keyboard, and then to take the copy.
constexpr int kFocusTimeoutMs = 5000;

// The markup of the request's text or of every line of standard input;
// nothing, having said why, when any of them gives none.
std::shared_ptr<const MarkupSource> MarkupToCopy(const MarkupRequest& request) {
  if (request.text) {
    TextMarkup text = MarkupOfText(request, *request.text);
    if (text.markup == nullptr) Complain(text.error);
    return std::move(text.markup);
  }
  std::vector<std::shared_ptr<const MarkupSource>> markups;
  bool complete = true;
  InputLines lines(STDIN_FILENO);
  while (const std::optional<std::string_view> line = lines.Next()) {
    TextMarkup text = MarkupOfText(request, *line);
    if (text.markup == nullptr) {
      Complain(text.error, lines.number());
      complete = false;
    }
    markups.push_back(std::move(text.markup));
  }
  if (lines.error() != 0) {
    Complain(WithSystemError(command_line::kCannotRead, lines.error()));
    return nullptr;
  }
  if (!complete) return nullptr;
  if (markups.size() == 1) return markups.front();
  return std::make_shared<MarkupLines>(std::move(markups));
}

// The detached process: takes the clipboard, says it is ready, and serves
// it until the clipboard's lifetime ends. Where the window system lets a
// program with no window set the clipboard, it does so; elsewhere Qt's
// clipboard takes the copy, from a window that has the keyboard for the
// moment of it where Wayland wants one.
int Serve(const CommandLine& command_line, std::shared_ptr<const MarkupSource> markup, int argc,
          char* argv[], const std::function<void()>& ready) {
  NameTheProgram();
  auto display_check = std::make_unique<DisplayCheck>(command_line);
  // As the window chooses it: on GNOME's Wayland, XWayland, whose clipboard
  // any client may set, where mutter would take a Wayland copy only from a
  // window that has the keyboard, taking it from whoever is typing. (Not in
  // a build whose X11 clipboard is Qt's alone: through it, GNOME would give
  // Wayland programs asking for plain text Latin-1.)
  const QByteArray platform =
      ServesX11ClipboardItself() ? DefaultPlatform(command_line.platform) : QByteArray();
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
  QGuiApplication app(argc, argv);
  display_check.reset();
  QGuiApplication::setQuitOnLastWindowClosed(false);

  SessionSignals session_signals;
  const std::unique_ptr<ServedClipboard> clipboard = ClipboardForThisSession();
  const bool windowless = !clipboard->CopiesOnlyFromAFocusedWindow();
  ClipboardLifetime lifetime(*clipboard);
  QObject::connect(&session_signals, &SessionSignals::Terminate, &lifetime,
                   &ClipboardLifetime::EndRequested);
  CopyFocus focus;
  if (!windowless && !focus.Take(kFocusTimeoutMs)) {
    Complain(InUserLanguage(command_line::kNoKeyboardFocus));
    return kFailed;
  }
  if (!clipboard->ReplaceMarkup(std::move(markup)) ||
      (!windowless && !focus.Confirmed(kFocusTimeoutMs))) {
    Complain(InUserLanguage(command_line::kClipboardRefused));
    return kFailed;
  }
  focus.Release();
  ready();
  // As when the window closes: a manager takes the markup, or this process
  // serves it until another program copies.
  QTimer::singleShot(0, &lifetime, &ClipboardLifetime::WindowClosed);
  EndServing(app.exec());
}

}  // namespace

int CopyMarkup(const CommandLine& command_line, int argc, char* argv[]) {
  std::shared_ptr<const MarkupSource> markup;
  try {
    markup = MarkupToCopy(*command_line.markup);
  } catch (const std::bad_alloc&) {
    Complain(InUserLanguage(command_line::kNoMemory));
  }
  if (markup == nullptr) return kFailed;
  return RunDetached([&](const std::function<void()>& ready) {
    try {
      return Serve(command_line, std::move(markup), argc, argv, ready);
    } catch (const std::bad_alloc&) {
      Complain(InUserLanguage(command_line::kNoMemory));
      return kFailed;
    }
  });
}

}  // namespace velunari
