#include "ByteStream.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#include "TkError.h"

namespace tarnvik {

void TkByteStream::Write(const void* data, qint64 n) {
    if (n <= 0) return;
    if (position_ + n > data_.size()) data_.resize(position_ + n, '\0');
    std::memcpy(data_.data() + position_, data, static_cast<size_t>(n));
    position_ += n;
}

qint64 TkByteStream::Read(void* data, qint64 n) {
    const qint64 available = std::max<qint64>(0, data_.size() - position_);
    const qint64 count = std::clamp<qint64>(n, 0, available);
    if (count > 0) std::memcpy(data, data_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

void TkByteStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TkByteStream::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw TkError::FileAccess(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw TkError::FileAccess(path, file.errorString());
    data_ = std::move(bytes);
    position_ = 0;
}

void TkByteStream::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw TkError::FileAccess(path, file.errorString());
    if (file.write(data_) != data_.size() || !file.commit())
        throw TkError::FileAccess(path, file.errorString());
}

}  // namespace tarnvik
