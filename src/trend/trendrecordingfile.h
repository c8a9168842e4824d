#pragma once

#include "trend/trendfile.h"

#include <QString>

class Ui;
struct ProjectInfo;

// The recording on disk: the playback file in the program's temporary folder
// that a recording is written to line by line, whether it has been saved,
// and its copy to a trend file of the user's choice. Failures are told to the
// user through the port.
class TrendRecordingFile {
public:
    TrendRecordingFile(Ui &ui, ProjectInfo &project, const QString &tempFolder);
    ~TrendRecordingFile();

    // The playback file; empty when the program has no usable temporary folder.
    QString path() const;
    // The playback file exists (one left by an earlier run counts).
    bool exists() const { return m_exists; }
    // It holds samples that were not saved as a trend file.
    bool unsaved() const { return m_unsaved; }
    int samplesWritten() const { return m_writer.samplesWritten(); }

    // Starts a recording: the playback file anew with its header; false after the file error.
    bool begin(const TrendFileHeader &header);
    // One data line. Full and Error end the recording, and the caller says
    // so; after an error what reached the file so far may still be saved.
    TrendFileWriter::LineResult writeLine(const TrendValues &values, const TrendFileScaling &scaling);
    // A line taken earlier, at `time` (the lines kept before an edge trigger).
    TrendFileWriter::LineResult writeLine(const TrendValues &values, const QTime &time,
                                          const TrendFileScaling &scaling);
    // Closes the playback file; the file error when it could not be closed.
    void close();

    // The save dialog and the copy to the chosen name (the extension made
    // ".KDO"); false when nothing was saved.
    bool saveAs();
    // Copies the playback file to `path` (the extension made ".KDO"),
    // replacing an existing file only as a whole; no questions.
    bool saveTo(const QString &path, QString *error);
    // The name the save dialog proposes; the project's name when empty.
    QString proposedName;

private:
    Ui &m_ui;
    ProjectInfo &m_project;
    QString m_folder;
    TrendFileWriter m_writer;
    bool m_exists = false;
    bool m_unsaved = false;
};
