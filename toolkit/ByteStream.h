// A growable in-memory byte stream with a current position.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tarnvik {

class TkByteStream {
public:
    // Writes n bytes at the position, growing the stream as needed, and moves
    // the position past them. Writing inside the stream overwrites.
    void Write(const void* data, qint64 n);
    void WriteByte(std::uint8_t b) { Write(&b, 1); }
    // Reads up to n bytes from the position; returns how many were read.
    qint64 Read(void* data, qint64 n);
    // Reads one byte; false at the end of the stream.
    bool ReadByte(std::uint8_t& b) { return Read(&b, 1) == 1; }

    qint64 Position() const { return position_; }
    // Any position from 0 up; beyond the size, the next write fills with zeros.
    void Seek(qint64 position) { position_ = position < 0 ? 0 : position; }
    qint64 Size() const { return data_.size(); }
    // Size 0, position 0.
    void Clear();
    const QByteArray& Data() const { return data_; }

    // Replaces the content by the whole file, a regular file of at most limit
    // bytes; position 0. Raises FileAccess naming the file.
    void LoadFromFile(const QString& path, qint64 limit);
    // Writes all bytes from the first up to the size, replacing the file in
    // one step (never through a link). Raises FileAccess naming the file.
    void SaveToFile(const QString& path) const;

private:
    QByteArray data_;
    qint64 position_ = 0;
};

}  // namespace tarnvik
