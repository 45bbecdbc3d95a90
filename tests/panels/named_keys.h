#pragma once
// The keyboard steps of the editor tests: text typed and keys by their name,
// pressed as a user presses them.

#include <QApplication>
#include <QTest>
#include <string>

#include <gtest/gtest.h>

namespace paneltest {

// Presses the key named `name` in `target`: "Tab", "Return", "Enter" (the
// keypad's), "Escape", "Up", "Down", "Left", "Backspace", "Delete",
// "ShiftReturn", "CtrlC", "CtrlM". False for any other name.
inline bool press_named_key(QWidget* target, const std::string& name) {
  struct named {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  static const named keys[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier},          {"Return", Qt::Key_Return, Qt::NoModifier},
      {"Enter", Qt::Key_Enter, Qt::KeypadModifier},  {"Escape", Qt::Key_Escape, Qt::NoModifier},
      {"Up", Qt::Key_Up, Qt::NoModifier},            {"Down", Qt::Key_Down, Qt::NoModifier},
      {"Left", Qt::Key_Left, Qt::NoModifier},        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
      {"Delete", Qt::Key_Delete, Qt::NoModifier},    {"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier},
      {"CtrlC", Qt::Key_C, Qt::ControlModifier},     {"CtrlM", Qt::Key_M, Qt::ControlModifier},
  };
  for (const named& k : keys) {
    if (name != k.name) continue;
    QTest::keyClick(target, k.key, k.mods);
    return true;
  }
  return false;
}

// A step of a test case, "verb:argument", split at the first colon.
struct step {
  std::string verb, arg;
};

inline step split_step(const std::string& text) {
  const auto colon = text.find(':');
  return {text.substr(0, colon), colon == std::string::npos ? "" : text.substr(colon + 1)};
}

// The widget that keys go to: the focused one, else `fallback`.
inline QWidget* key_target(QWidget* fallback) {
  return QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
}

// "type:TEXT" types the text, "key:NAME" presses the named key (an unknown
// name fails the test). False for any other verb.
inline bool run_key_step(const step& st, QWidget* fallback) {
  if (st.verb == "type") {
    QTest::keyClicks(key_target(fallback), QString::fromStdString(st.arg));
    return true;
  }
  if (st.verb == "key") {
    if (!press_named_key(key_target(fallback), st.arg)) ADD_FAILURE() << "unknown key " << st.arg;
    return true;
  }
  return false;
}

}  // namespace paneltest
