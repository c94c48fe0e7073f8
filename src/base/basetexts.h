#pragma once
// The two words every boolean row and pick list of the program shows.

#include <QString>

namespace texts {

inline const QString Yes = QStringLiteral("Ja");
inline const QString No = QStringLiteral("Nein");

}  // namespace texts
