#pragma once
// A short notation for where lists in tests: "NOT ( a=1 AND b>x ) OR c~true".
// A condition is field, operator (= <> >= <= > <, ~ for IS, !~ for IS NOT) and operand on
// table t: a number is a number operand, true/false after ~ a boolean, 'x' or any
// other text a string, @f the field t.f.

#include <QRegularExpression>
#include <QStringList>

inline QStringList WhereList(const QString& notation)
{
    static const QRegularExpression cond(QStringLiteral("^(\\w+)(<>|>=|<=|=|>|<|!~|~)(.*)$"));
    static const QStringList ops{"=", ">", ">=", "<", "<=", "<>", "~", "!~"};
    QStringList w;
    for (const QString& tok : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (tok == "NOT") w << "0";
        else if (tok == "(") w << "1";
        else if (tok == ")") w << "2";
        else if (tok == "AND") w << "7";
        else if (tok == "OR") w << "8";
        else {
            const auto m = cond.match(tok);
            Q_ASSERT(m.hasMatch());
            QString value = m.captured(3);
            int type = 1;
            bool isNumber = false;
            value.toDouble(&isNumber);
            if (value.startsWith('@')) { type = 0; value = "t." + value.mid(1); }
            else if (m.captured(2).endsWith("~") && (value == "true" || value == "false")) type = 7;
            else if (value.startsWith('\'')) value = value.mid(1, value.size() - 2);
            else if (isNumber) type = 2;
            w << "3=t." + m.captured(1) << "4=" + QString::number(ops.indexOf(m.captured(2)))
              << "5=" + QString::number(type) << "6=" + value;
        }
    }
    return w;
}
