#pragma once
// Reading and writing the value forms that component records share.

#include <QStringList>

#include "base/helpers.h"
#include "base/tjson.h"

namespace jsonio {

inline void PutColor(TJSON& js, const QString& key, TColor color) { js.AddString(key, ColorToRGBHex(color)); }

// A colour is a text of six hex digits; older files hold the value as an integer.
inline bool GetColor(const TJSON& js, const QString& key, TColor& color)
{
    QString text;
    if (js.GetString(key, text)) {
        color = RGBHexToColor(text);
        return true;
    }
    int value = 0;
    if (js.GetInteger(key, value)) {
        color = value;
        return true;
    }
    return false;
}

inline void PutStringArray(TJSON& js, const QString& key, const QStringList& list)
{
    js.AddStringArray(key);
    for (const QString& s : list)
        js.AddString(QString(), s);
    js.SetPrevContainer();
}

template <typename E>
void PutEnum(TJSON& js, const QString& key, E value)
{
    js.AddInteger(key, int(value));
}

// An ordinal outside the enumeration leaves the field unchanged.
template <typename E>
bool GetEnum(const TJSON& js, const QString& key, E& value, int count)
{
    int ordinal = 0;
    if (!js.GetInteger(key, ordinal) || ordinal < 0 || ordinal >= count)
        return false;
    value = static_cast<E>(ordinal);
    return true;
}

// Walks the object elements of an array member, each made the active container in turn.
template <typename F>
void ForEachObject(TJSON& js, const QString& key, F&& body)
{
    if (!js.SetActContainer(jsObjectArray, key))
        return;
    const int n = js.ActCount();
    for (int i = 0; i < n; ++i) {
        if (!js.SetActContainerByIndex(jsObject, i))
            continue;
        body(i);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
}

}  // namespace jsonio
