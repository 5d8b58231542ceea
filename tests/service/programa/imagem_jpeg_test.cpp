/*
 * Checks the JPEG helpers: the banner kept in the program's resources decodes to 882 by 61, while
 * empty bytes, text that is no JPEG, the banner cut to its first 300 bytes and a missing resource
 * path all give a null QImage.
 */
#include "service/programa/imagem_jpeg.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(ImagemJpegTeste, TheBannerIsKeptInTheProgramAndDecodes) {
  const QImage banner = CarregarJpeg(":/imagens/banner_principal.jpg");
  ASSERT_FALSE(banner.isNull());
  EXPECT_EQ(banner.size(), QSize(882, 61));
}

TEST(ImagemJpegTeste, BytesThatAreNoJpegGiveANullImage) {
  EXPECT_TRUE(DecodificarJpeg(QByteArray()).isNull());
  EXPECT_TRUE(DecodificarJpeg("not a picture at all").isNull());
  QFile banner(":/imagens/banner_principal.jpg");
  ASSERT_TRUE(banner.open(QIODevice::ReadOnly));
  EXPECT_TRUE(DecodificarJpeg(banner.readAll().left(300)).isNull()) << "a cut file";
  EXPECT_TRUE(CarregarJpeg(":/imagens/nao_existe.jpg").isNull());
}

}  // namespace
