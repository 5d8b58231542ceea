/*
 * Defines the single cloud-log instance; its insert ignores every argument.
 */
#include "data/funcoes/md_log_cloud.h"

TMDLogCloud MDLogCloud;

void TMDLogCloud::LogCloud_InseBD(int, const QString&, const QString&, const QString&, const QString&) {}
