/*
 * Describes the plain-text file type and builds a dialog filter string from its extension list.
 */
#include "app/FileTypes1.h"

#include <QStringList>

QString file_type::filter() const {
  QStringList patterns;
  // Entries keep their dot, so ".txt" becomes "*.txt".
  for (const QString& ext : Extensions.split(';', Qt::SkipEmptyParts)) patterns << "*" + ext;
  return Name + " (" + patterns.join(' ') + ")";
}

namespace FileTypes1 {
const file_type& Text() {
  // Static, so the pointer that all() returns stays valid.
  static const file_type t{
      "text/plain", ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
      "TEXT",       "????",
      QString(),    QString(),
      true};
  return t;
}

std::vector<const file_type*> all() { return {&Text()}; }
}  // namespace FileTypes1
