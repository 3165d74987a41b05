// Picon failures in the page's language: a refused ZIP archive or entry by its code, anything else as it is.
import { L } from "./language.js";
import { cannotInflate } from "./platform_texts.js";

const ARABIC = {
  "no-end": () => "لم يُعثر على سجل نهاية ملف ZIP.",
  zip64: () => "أرشيفات ZIP64 غير مدعومة بعد.",
  central: () => "الدليل المركزي لملف ZIP غير صالح.",
  entry: ({ name }) => `عنصر ZIP غير صالح: ${name}`,
  "entry-overflow": ({ name }) => `عنصر ZIP غير صالح: ${name} (يتجاوز حجمه المعلن عند فك الضغط)`,
  "entry-damaged": ({ name }) => `عنصر ZIP غير صالح: ${name} (بياناته المضغوطة تالفة)`,
  method: ({ method, name }) => `طريقة ضغط ZIP غير مدعومة ${method} في ${name}`,
  "unsafe-name": ({ name }) => `رُفض عنصر ZIP ‏${name}: اسمه يقود إلى خارج مجلد الأرشيف.`,
  outside: ({ name }) => `رُفض عنصر ZIP ‏${name}: بياناته تقع خارج الأرشيف.`,
  "size-mismatch": ({ name }) => `رُفض عنصر ZIP ‏${name}: أحجامه المعلنة متعارضة.`,
  encrypted: ({ name }) => `رُفض عنصر ZIP ‏${name}: إنه مشفّر.`,
  "crc-mismatch": ({ name }) => `رُفض عنصر ZIP ‏${name}: بياناته لا تطابق مجموعها الاختباري.`,
  "not-a-picture": ({ name }) => `رُفض عنصر ZIP ‏${name}: ليس صورة PNG أو JPG أو WebP.`,
  "too-large": ({ name, limit }) => `رُفض عنصر ZIP ‏${name}: حجمه أكبر من ${limit / 1048576} MB، وهذا كبير جداً على شعار.`,
  "archive-too-large": () => "سيتجاوز أرشيف الشعارات 4 GiB، ولا يتسع لذلك ملف ZIP من دون ZIP64. صدّر عدداً أقل من الشعارات.",
};

export function piconErrorText(error) {
  if (error?.name === "ZipError" && error.code === "no-inflate") return cannotInflate();
  const arabic = error?.name === "ZipError" ? ARABIC[error.code]?.(error.params) : null;
  return arabic ? L(error.message, arabic) : String(error?.message ?? error);
}
