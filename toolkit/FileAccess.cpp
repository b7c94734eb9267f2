#include "FileAccess.h"

#include <QFile>

#include <cstring>
#include <string>

#include "TkError.h"
#include "TkTexts.h"

namespace tarnvik {

namespace {

std::string ToStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The code point of the UTF-8 sequence at bytes[i], or -1 when the bytes there
// are not valid UTF-8 (overlong forms and surrogates included); length receives
// the sequence's length.
int DecodeUtf8(const QByteArray& bytes, qsizetype i, int& length) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int minimum = 0;
    int value = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return -1;
    }
    if (i + length > bytes.size()) return -1;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return -1;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

QString TypeName(TFileType type) {
    switch (type) {
        case TFileType::Missing: return TkText(TTkText::TkTypeMissing);
        case TFileType::Regular: break;
        case TFileType::Folder: return TkText(TTkText::TkTypeFolder);
        case TFileType::NamedPipe: return TkText(TTkText::TkTypeNamedPipe);
        case TFileType::Device: return TkText(TTkText::TkTypeDevice);
        case TFileType::Socket: return TkText(TTkText::TkTypeSocket);
        case TFileType::Link: return TkText(TTkText::TkTypeLink);
        case TFileType::Other: break;
    }
    return TkText(TTkText::TkTypeOther);
}

}  // namespace

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

QString ReadableFileName(const QByteArray& nativeName) {
    QString text;
    for (qsizetype i = 0; i < nativeName.size();) {
        int length = 1;
        const int code = DecodeUtf8(nativeName, i, length);
        if (code < 0) {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(nativeName[i]), 2, 16, QLatin1Char('0'));
            ++i;
            continue;
        }
        i += length;
        if (code < 0x20) {
            text += QChar(0x2400 + code);  // the control pictures: a line break shows as one symbol
        } else if (code == 0x7F) {
            text += QChar(0x2421);
        } else {
            // Other invisible characters and line or paragraph separators by their number.
            const auto point = static_cast<char32_t>(code);
            const QChar::Category category = QChar::category(point);
            if (category == QChar::Other_Control || category == QChar::Other_Format ||
                category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
                text += QStringLiteral("<U+%1>").arg(
                    QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
            else
                text += QString::fromUcs4(&point, 1);
        }
    }
    return text;
}

QString FileFaultMessage(const QByteArray& nativePath, const TFileFault& fault) {
    const QString file = ReadableFileName(nativePath);
    const QString target = ReadableFileName(QByteArray::fromStdString(fault.Target));
    const QString reason = SystemText(fault.Errno);
    const auto text = [](TTkText line, const QStringList& values) { return FillText(TkText(line), values); };
    // Said only where there was an old file.
    const QString kept = fault.OldFileKept ? QLatin1Char(' ') + TkText(TTkText::TkFileOldKept) : QString();
    using K = TFileFault::TKind;
    switch (fault.Kind) {
        case K::None: break;
        case K::Missing:
        case K::Open: return text(TTkText::TkFileCannotOpen, {file, reason});
        case K::NotRegular: return text(TTkText::TkFileNotRegular, {file, TypeName(fault.Type)});
        case K::TooLarge:
            return text(TTkText::TkFileTooLarge, {file, QString::number(fault.Size), QString::number(fault.Limit)});
        case K::Read: return text(TTkText::TkFileCannotRead, {file, reason});
        case K::OutOfMemory: return text(TTkText::TkFileNoMemory, {file, QString::number(fault.Size)});
        case K::Link: return text(TTkText::TkFileIsLink, {file, target});
        case K::LinkTarget: return text(TTkText::TkFileLinkTarget, {file, target, TypeName(fault.Type)});
        case K::Create: return text(TTkText::TkFileCannotCreate, {file, reason}) + kept;
        case K::Write: return text(TTkText::TkFileCannotWrite, {file, reason}) + kept;
        case K::Commit: return text(TTkText::TkFileCannotReplace, {file, reason}) + kept;
    }
    return text(TTkText::TkFileCannotUse, {file});
}

void RaiseFileFault(const QByteArray& nativePath, const TFileFault& fault) {
    if (fault) throw TkError(TkError::TKind::FileAccess, FileFaultMessage(nativePath, fault));
}

QByteArray ReadFileBytes(const QString& path, qint64 limit) {
    const QByteArray nativePath = NativePath(path);
    std::string bytes;
    RaiseFileFault(nativePath,
                   ReadRegularFile(ToStd(nativePath), static_cast<std::uint64_t>(limit < 0 ? 0 : limit), bytes));
    try {
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const std::bad_alloc&) {
        TFileFault memory;
        memory.Kind = TFileFault::TKind::OutOfMemory;
        memory.Size = bytes.size();
        throw TkError(TkError::TKind::FileAccess, FileFaultMessage(nativePath, memory));
    }
}

void SaveFileBytes(const QString& path, const QByteArray& bytes, TLinkPolicy links) {
    const QByteArray native = NativePath(path);
    RaiseFileFault(native,
                   SaveFileAtomically(ToStd(native), bytes.constData(), static_cast<std::size_t>(bytes.size()), links));
}

QList<QByteArray> ListFolderFiles(const QString& folder) {
    const QByteArray native = NativePath(folder);
    std::vector<std::string> names;
    const TFileFault fault = ListFolder(ToStd(native), names);
    if (fault.Kind == TFileFault::TKind::Missing) return {};
    if (fault)
        throw TkError(TkError::TKind::FileAccess, FillText(TkText(TTkText::TkFolderCannotRead),
                                                           {ReadableFileName(native), SystemText(fault.Errno)}));
    QList<QByteArray> list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names) list.append(QByteArray::fromStdString(name));
    return list;
}

}  // namespace tarnvik
