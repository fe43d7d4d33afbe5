var searchData=
[
  ['packetindex_0',['packetIndex',['../structOrvane_1_1Motion_1_1ProfileData.html#a47c51a9ee9423222779919b7175727f2',1,'Orvane::Motion::ProfileData']]],
  ['profile_1',['Profile',['../classOrvane_1_1Motion_1_1Profile.html',1,'Orvane::Motion::Profile'],['../classOrvane_1_1Motion_1_1Profile.html#a77b19d51ab59e8d4dff24f4ff9322656',1,'Orvane::Motion::Profile::Profile()']]],
  ['profile_2eh_2',['Profile.h',['../Profile_8h.html',1,'']]],
  ['profiledata_3',['ProfileData',['../structOrvane_1_1Motion_1_1ProfileData.html',1,'Orvane::Motion']]],
  ['profiledata_2eh_4',['ProfileData.h',['../ProfileData_8h.html',1,'']]],
  ['profileparama_5',['profileParamA',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a72a98d2fcc92aa0baef891479594a973',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamb_6',['profileParamB',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#ab9912584c017fa27551b89741b17d6a2',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamc_7',['profileParamC',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a971bc4349718eb7d3f2452b4ea36c2a1',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparamd_8',['profileParamD',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#abfa63b0a4feb7301498029f66f7c79a5',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparame_9',['profileParamE',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#afb5a93137976ab9f43394fc68ea916fd',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['profileparameter_10',['ProfileParameter',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html',1,'Orvane::Motion::Profile']]],
  ['profileparamf_11',['profileParamF',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a1fa0a451dd0ded63d68d87c368fd80e8',1,'Orvane::Motion::Profile::ProfileParameter']]]
];
