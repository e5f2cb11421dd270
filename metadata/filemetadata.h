#pragma once

#include <QDateTime>
#include <QString>

// The fields of one file that rules can put into a name. A field the file does not have is left
// at its empty value: a null date or text, 0 for the numbers, -1 for the size.
struct FileMetadata
{
    // Pictures and videos.
    QDateTime taken; // when the picture was taken, or else digitised: the camera's clock, as UTC
    int takenSubSecondMs = -1; // the camera's fraction of that second, in ms; -1 when it has none
    QString cameraMaker;
    QString cameraModel;
    int width = 0; // pixels
    int height = 0;

    // Videos.
    qint64 durationMs = -1;

    // Audio files.
    QString artist;
    QString album;
    QString title;
    int track = 0;
    int year = 0;

    // Every file.
    QDateTime modified; // in UTC
    qint64 size = -1;

    // Why the content could not be read (for the debug log); empty when it was read or the file
    // is of a type that has no content fields.
    QString problem;
};
