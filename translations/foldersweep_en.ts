<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>FolderSweep</name>
    <message>
        <source>目录清扫</source>
        <translation>FolderSweep</translation>
    </message>
    <message>
        <source>第一步.选择目录</source>
        <translation>Step 1. Choose the folder</translation>
    </message>
    <message>
        <source>第二步.选择清理方式</source>
        <translation>Step 2. What goes</translation>
    </message>
    <message>
        <source>针对删除文件类型选择</source>
        <translation>File types to delete</translation>
    </message>
    <message>
        <source>第三步.选择操作方式</source>
        <translation>Step 3. How to delete</translation>
    </message>
    <message>
        <source>第四部.开始清理</source>
        <translation>Step 4. Clean</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>选择目录</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>全部删除</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>针对删除</source>
        <translation>By type</translation>
    </message>
    <message>
        <source>Tmp文件</source>
        <translation>.tmp</translation>
    </message>
    <message>
        <source>Bak文件</source>
        <translation>.bak</translation>
    </message>
    <message>
        <source>Log文件</source>
        <translation>.log</translation>
    </message>
    <message>
        <source>Ckh文件</source>
        <translation>.ckh</translation>
    </message>
    <message>
        <source>Old文件</source>
        <translation>.old</translation>
    </message>
    <message>
        <source>Gid文件</source>
        <translation>.gid</translation>
    </message>
    <message>
        <source>_mp文件</source>
        <translation>._mp</translation>
    </message>
    <message>
        <source>无后缀</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>直接删除 - 速度快,无法看到文件和进度!</source>
        <translation>Direct - fast, no list and no progress</translation>
    </message>
    <message>
        <source>可视删除 - 速度慢,可看进度!</source>
        <translation>Visual - slower, with progress</translation>
    </message>
    <message>
        <source>已经清理: </source>
        <translation>Deleted:</translation>
    </message>
    <message>
        <source>个文件</source>
        <translation>files</translation>
    </message>
    <message>
        <source>清理大小: </source>
        <translation>Freed:</translation>
    </message>
    <message>
        <source>开始清理</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>后缀</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>体积</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>已经清理</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>清理大小</source>
        <translation>Freed size</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>删除进度</source>
        <translation>Deletion progress</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Not deleted</translation>
    </message>
    <message numerus="yes">
        <source>已经清理: %n 个文件</source>
        <translation>
            <numerusform>Deleted: %n file</numerusform>
            <numerusform>Deleted: %n files</numerusform>
        </translation>
    </message>
    <message>
        <source>清理大小: %1 %2</source>
        <translation>Freed: %1 %2</translation>
    </message>
    <message>
        <source>请您选择需要清理的目录!</source>
        <translation>Please choose the folder to clean!</translation>
    </message>
    <message>
        <source>位置:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>没有这个目录: %1</source>
        <translation>No such folder: %1</translation>
    </message>
    <message>
        <source>%1 (名称不是有效的文字)</source>
        <translation>%1 (the name is not valid text)</translation>
    </message>
    <message numerus="yes">
        <source>将清理: %n 个文件, 清理大小: %1 %2</source>
        <translation>
            <numerusform>Would delete: %n file, freeing: %1 %2</numerusform>
            <numerusform>Would delete: %n files, freeing: %1 %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已经清理: %n 个文件, 清理大小: %1 %2</source>
        <translation>
            <numerusform>Deleted: %n file, freed: %1 %2</numerusform>
            <numerusform>Deleted: %n files, freed: %1 %2</numerusform>
        </translation>
    </message>
    <message>
        <source>显示隐藏的目录 (Ctrl+H)</source>
        <translation>Show hidden folders (Ctrl+H)</translation>
    </message>
</context>
</TS>
