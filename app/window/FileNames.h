// The document names files in the bytes the system uses; the window shows
// them, and asks for them, as text.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

inline std::string toFileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline QString toPath(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}
