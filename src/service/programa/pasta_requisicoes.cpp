#include "service/programa/pasta_requisicoes.h"

#include "data/funcoes/funcoes_arquivo.h"

QString PastaRequisicoes() { return QStringLiteral("C:\\quorinwin\\Arquivos\\"); }

void PrepararPastaRequisicoes(const QString& sPathArquivos) {
  CriarDiretorio(sPathArquivos);
  ApagarArquivos(sPathArquivos + QStringLiteral("*.LCK"));
  ApagarArquivos(sPathArquivos + QStringLiteral("*.RET"));
}
