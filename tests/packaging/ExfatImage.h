#pragma once
// An exFAT file system in an image file, mounted through FUSE (Debian
// exfat-fuse), as a USB stick is: no no-replace rename, no hard links.
// Unmounted and detached when destroyed.

#include "platform/NativePath.h"

#include <QString>
#include <memory>

class ExfatImage {
public:
    // Makes image (256 MiB, sparse) and mounts it on folder; null, with
    // whyNot saying why, where this machine cannot (no root, no loop
    // devices, no FUSE, the tools not installed).
    static std::unique_ptr<ExfatImage> mount(const PathString& image, const PathString& folder, QString& whyNot);
    ~ExfatImage();

    ExfatImage(const ExfatImage&) = delete;
    ExfatImage& operator=(const ExfatImage&) = delete;

private:
    ExfatImage(QString loop, QString folder)
        : loop_(std::move(loop))
        , folder_(std::move(folder))
    {
    }
    QString loop_;
    QString folder_;
};
