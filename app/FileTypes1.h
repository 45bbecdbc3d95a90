#pragma once
// The program's file types: one, the plain-text type that the sweep export
// hands to the save-file dialog as its filter.

#include <QString>
#include <vector>

struct file_type {
  QString Name, Extensions, MacType, MacCreator, MIMEType, ConformsTo;
  bool Imported = false;
  // The save dialog's filter text, e.g. "text/plain (*.asc *.txt)".
  QString filter() const;
};

namespace FileTypes1 {
const file_type& Text();
// Every type of the set (one entry).
std::vector<const file_type*> all();
}  // namespace FileTypes1
